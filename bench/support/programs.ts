import { readFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { processTree } from "../../tests/e2e/support/memory";
import { EXECUTABLE, World } from "../../tests/e2e/support/world";

/** A program of the same build as the one that is measured. */
export const built = (path: string) => join(dirname(EXECUTABLE), path);

export { peakMemory, privateMemory, proportionalMemory } from "../../tests/e2e/support/memory";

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
