import { readdir, readFile } from "node:fs/promises";
import { setTimeout as pause } from "node:timers/promises";

// What a program holds, with the web engine's processes that it started.

async function megabytesIn(file: string, ...fields: string[]): Promise<number> {
  const text = await readFile(file, "utf8");
  const kibibytes = fields.map((field) => Number(new RegExp(`^${field}:\\s+(\\d+) kB`, "m").exec(text)?.[1]));
  return (kibibytes.reduce((sum, each) => sum + each) * 1024) / 1e6;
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

/** What the process and all its descendants hold now, in MB, of the pages that no other process maps. */
export async function privateMemory(pid: number): Promise<number> {
  const rollups = (await processTree(pid)).map((each) => `/proc/${each}/smaps_rollup`);
  const sizes = rollups.map((rollup) => megabytesIn(rollup, "Private_Clean", "Private_Dirty"));
  return (await Promise.all(sizes)).reduce((sum, size) => sum + size);
}

/** How often memory is looked at until it holds still, and for how long at most. */
const STILL_LOOK_MS = 500;
const STILL_WITHIN_MS = 15_000;
/** Memory that moves by less than this share between two looks holds still. */
const STILL = 0.005;

/**
 * The private memory of the process and its descendants once it holds still: on a loaded machine the web engine's
 * collector falls behind, so that a look after a fixed pause would measure how far it had got.
 */
export async function stillMemory(pid: number): Promise<number> {
  const deadline = Date.now() + STILL_WITHIN_MS;
  let owned = await privateMemory(pid);
  for (;;) {
    await pause(STILL_LOOK_MS);
    const now = await privateMemory(pid);
    const still = Math.abs(now - owned) < STILL * owned;
    owned = now;
    if (still || Date.now() > deadline) return owned;
  }
}
