import { readdir, readFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { EXECUTABLE, World } from "../../tests/e2e/support/world";

/** A program of the same build as the one that is measured. */
export const built = (path: string) => join(dirname(EXECUTABLE), path);

export async function withWorld<T>(use: (world: World) => Promise<T>): Promise<T> {
  const world = await World.start({ storage: "mdbox" });
  try {
    return await use(world);
  } finally {
    await world.stop();
  }
}

async function megabytesIn(file: string, field: string): Promise<number> {
  const kibibytes = new RegExp(`^${field}:\\s+(\\d+) kB`, "m").exec(await readFile(file, "utf8"))?.[1];
  return (Number(kibibytes) * 1024) / 1e6;
}

async function processTree(pid: number): Promise<number[]> {
  const threads = await readdir(`/proc/${pid}/task`);
  // A thread may have ended since it was listed.
  const lists = threads.map((thread) => readFile(`/proc/${pid}/task/${thread}/children`, "utf8").catch(() => ""));
  const children = (await Promise.all(lists)).join(" ").match(/\d+/g) ?? [];
  return [pid, ...(await Promise.all(children.map(Number).map(processTree))).flat()];
}

/** The most that the process has held in memory so far, in MB. */
export function peakMemory(pid: number): Promise<number> {
  return megabytesIn(`/proc/${pid}/status`, "VmHWM");
}

/** What the process and all its descendants hold now, in MB, each shared page counted once. */
export async function proportionalMemory(pid: number): Promise<number> {
  const sizes = (await processTree(pid)).map((each) => megabytesIn(`/proc/${each}/smaps_rollup`, "Pss"));
  return (await Promise.all(sizes)).reduce((sum, size) => sum + size);
}

/** What the process and all its descendants have had written to the disk so far, in MB. */
export async function writtenToDisk(pid: number): Promise<number> {
  const written = async (each: number) =>
    Number(/^write_bytes: (\d+)/m.exec(await readFile(`/proc/${each}/io`, "utf8"))?.[1]);
  const sizes = await Promise.all((await processTree(pid)).map(written));
  return sizes.reduce((sum, size) => sum + size) / 1e6;
}
