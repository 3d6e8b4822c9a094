import { setTimeout as pause } from "node:timers/promises";

/** Generous, for a loaded machine: a passing test never waits this long. */
const PATIENCE_MS = 30_000;

export type Absent = undefined | null | false;

/** Thrown by a probe when what it waits for can no longer come, such as the output of a program that has ended. */
export class Hopeless extends Error {}

/** Asks again until `probe` gives something. A failure counts as nothing, and is reported if it is the last word. */
export async function waitFor<T>(what: string, probe: () => T | Absent | Promise<T | Absent>): Promise<T> {
  const deadline = Date.now() + PATIENCE_MS;
  for (;;) {
    let cause: unknown;
    try {
      const found = await probe();
      if (found !== undefined && found !== null && found !== false) return found;
    } catch (error) {
      if (error instanceof Hopeless) throw error;
      cause = error;
    }
    if (Date.now() > deadline) throw new Error(`Gave up waiting for ${what}`, { cause });
    await pause(40);
  }
}
