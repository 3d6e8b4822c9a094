import { readdir, readFile } from "node:fs/promises";

// What a program holds, with the web engine's processes that it started.

async function megabytesIn(file: string, field: string): Promise<number> {
  const kibibytes = new RegExp(`^${field}:\\s+(\\d+) kB`, "m").exec(await readFile(file, "utf8"))?.[1];
  return (Number(kibibytes) * 1024) / 1e6;
}

/** The process and all its descendants. */
export async function processTree(pid: number): Promise<number[]> {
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
