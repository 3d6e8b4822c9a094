import { availableParallelism, cpus, loadavg } from "node:os";
import { calendarSync, oldSeries } from "./rows/calendars";
import { deleteKey, keyPresses } from "./rows/keys";
import { archive, large, largeReading, launch, memory, reading, readingCpu } from "./rows/launch";
import { besideAnotherClient, cachedFolder, history, marking, moving } from "./rows/mailCache";
import { rules } from "./rows/rules";
import { sanitizer } from "./rows/sanitizer";
import { type Figure, tableOf } from "./support/figures";

const BENCHMARKS: Record<string, () => Promise<Figure[]>> = {
  history,
  cached: cachedFolder,
  marks: marking,
  moves: moving,
  others: besideAnotherClient,
  sanitizer,
  rules,
  dav: calendarSync,
  series: oldSeries,
  launch,
  memory,
  reading,
  "reading-cpu": readingCpu,
  "large-reading": largeReading,
  large,
  archive,
  keys: keyPresses,
  delete: deleteKey,
};

const names = process.argv.slice(2);
if (names.some((name) => !Object.hasOwn(BENCHMARKS, name))) {
  console.error(`usage: scripts/bench [${Object.keys(BENCHMARKS).join(" | ")}]...`);
  process.exit(2);
}

const machine = `${cpus()[0]?.model}, ${availableParallelism()} cores, load ${loadavg()[0]?.toFixed(1)} at the start`;
const figures = [];
for (const [name, measure] of Object.entries(BENCHMARKS)) {
  if (names.length > 0 && !names.includes(name)) continue;
  console.error(`[${process.uptime().toFixed(0)} s] ${name}`);
  try {
    figures.push(...(await measure()));
  } catch (failure) {
    console.error(failure);
    process.exitCode = 1;
  }
}
console.log(`${machine}; Node.js ${process.versions.node}; ${process.uptime().toFixed(0)} s\n\n${tableOf(figures)}`);
// A benchmark that failed may have left a program running.
process.exit();
