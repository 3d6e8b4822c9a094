import { readFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { processTree } from "../../tests/e2e/support/memory";
import { EXECUTABLE, World } from "../../tests/e2e/support/world";

/** A program of the same build as the one that is measured. */
export const built = (path: string) => join(dirname(EXECUTABLE), path);

export { peakMemory, proportionalMemory, stillMemory } from "../../tests/e2e/support/memory";

export async function withWorld<T>(use: (world: World) => Promise<T>): Promise<T> {
  const world = await World.start({ storage: "mdbox" });
  try {
    return await use(world);
  } finally {
    await world.stop();
  }
}

/** What the process and all its descendants have had written to the disk so far, in MB. */
export async function writtenToDisk(pid: number): Promise<number> {
  const written = async (each: number) =>
    Number(/^write_bytes: (\d+)/m.exec(await readFile(`/proc/${each}/io`, "utf8"))?.[1]);
  const sizes = await Promise.all((await processTree(pid)).map(written));
  return sizes.reduce((sum, size) => sum + size) / 1e6;
}

/** Linux gives the times of `/proc/PID/stat` in these, whatever the kernel's own clock. */
const TICKS_PER_SECOND = 100;

/** The CPU time, user and system, that the process and its descendants have spent so far, in ms, by program name. */
export async function cpuByProgram(pid: number): Promise<Record<string, number>> {
  const spent: Record<string, number> = {};
  for (const each of await processTree(pid)) {
    // A process may have ended since it was listed.
    const [stat, command] = await Promise.all([
      readFile(`/proc/${each}/stat`, "utf8").catch(() => ""),
      readFile(`/proc/${each}/cmdline`, "utf8").catch(() => ""),
    ]);
    // The name between parentheses may hold spaces: the fields are counted from its end.
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    const ticks = Number(fields[11]) + Number(fields[12]);
    const name = command.split("\0")[0]?.split("/").at(-1);
    if (name && Number.isFinite(ticks)) spent[name] = (spent[name] ?? 0) + (ticks * 1000) / TICKS_PER_SECOND;
  }
  return spent;
}
