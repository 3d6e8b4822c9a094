/** One line of the table. */
export interface Figure {
  work: string;
  unit: "ms" | "MB";
  measured: number;
  reference?: { name: string; measured: number };
  /** The most that the ratio may be or, without a reference, the measure itself. */
  limit?: number;
  /** How many rounds the figure is the median of, where the machine decided it. */
  rounds?: number;
  /** A memory row's proportional figure, given beside the private one that the limit holds on. */
  proportional?: { measured: number; reference?: number };
}

/**
 * Memory in MB: the pages that the program's processes alone own, which other programs cannot move, and their share of
 * every page that they map, which moves with the other programs that map the same libraries.
 */
export interface Held {
  private: number;
  proportional: number;
}

/** A memory row's measure and its reference, both taken in one round. */
export interface HeldPair {
  measured: Held;
  reference: Held;
}

/** A memory row, whose limit is on the ratio of private memory. */
export interface MemoryRow {
  work: string;
  reference: string;
  limit: number;
}

/** The share of a memory row's rounds that must agree with the verdict of their median. */
const AGREEING = 3 / 4;

/**
 * Memory rows that share their rounds, each row's figure the median of its rounds. After the least rounds, more are
 * taken, up to the most, while a quarter or more of some row's rounds disagree with the verdict of their median, as
 * they do when other work on the machine moves the row by more than its margin. A round to warm up, where asked for,
 * does not count.
 */
export async function memoryRows(
  rows: MemoryRow[],
  { least, most, warmUp }: { least: number; most: number; warmUp: boolean },
  round: () => Promise<HeldPair[]>,
): Promise<Figure[]> {
  if (warmUp) await round();
  const taken: HeldPair[][] = [];
  const ratios = (row: number) => taken.map((pairs) => ratioOf(pairs[row], "private"));
  const unsettled = () =>
    rows.some(({ limit }, row) => {
      const passes = ratios(row).map((ratio) => ratio <= limit);
      const verdict = median(ratios(row)) <= limit;
      return passes.filter((pass) => pass === verdict).length < AGREEING * passes.length;
    });
  while (taken.length < least || (taken.length < most && unsettled())) taken.push(await round());
  return rows.map(({ work, reference, limit }, row) => {
    const of = (side: keyof HeldPair, kind: keyof Held) =>
      median(taken.map((pairs) => pairs[row]?.[side][kind] ?? NaN));
    return {
      work,
      unit: "MB",
      measured: of("measured", "private"),
      reference: { name: reference, measured: of("reference", "private") },
      limit,
      rounds: taken.length,
      proportional: { measured: of("measured", "proportional"), reference: of("reference", "proportional") },
    };
  });
}

function ratioOf(pair: HeldPair | undefined, kind: keyof Held): number {
  return pair ? pair.measured[kind] / pair.reference[kind] : NaN;
}

export function median(values: number[]): number {
  return values.toSorted((a, b) => a - b)[values.length >> 1] ?? NaN;
}

export async function millisecondsOf(work: () => unknown): Promise<number> {
  const start = performance.now();
  await work();
  return performance.now() - start;
}

/**
 * The median of each trial. They take turns, so that a change in the machine's pace falls on all alike; a first round,
 * which fills the caches of the system and of the servers, does not count.
 */
export async function medians<Name extends string>(
  rounds: number,
  trials: Record<Name, () => Promise<number>>,
): Promise<Record<Name, number>> {
  const series = Object.entries<() => Promise<number>>(trials).map(([name, trial]) => ({
    name,
    trial,
    values: [] as number[],
  }));
  for (let round = 0; round <= rounds; round++) {
    for (const { trial, values } of series) values.push(await trial());
  }
  return Object.fromEntries(series.map(({ name, values }) => [name, median(values.slice(1))])) as Record<Name, number>;
}

function cellsOf({ work, unit, measured, reference, limit, rounds, proportional }: Figure): string[] {
  const amount = (value: number) => `${value.toFixed(value < 100 ? 1 : 0)} ${unit}`;
  const ratio = (value: number) => `${value.toFixed(2)}×`;
  const judged = reference ? measured / reference.measured : measured;
  const comparison = reference ? [reference.name, amount(reference.measured), ratio(judged)] : ["", "", ""];
  const verdict = limit ? `${limit}${reference ? "×" : ` ${unit}`}${judged <= limit ? "" : " MISSED"}` : "";
  const shared = proportional
    ? proportional.reference === undefined
      ? amount(proportional.measured)
      : `${amount(proportional.measured)} / ${amount(proportional.reference)}, ${ratio(proportional.measured / proportional.reference)}`
    : "";
  return [work, amount(measured), ...comparison, verdict, rounds === undefined ? "" : String(rounds), shared];
}

/** In Markdown, aligned so that it also reads in a terminal. */
export function tableOf(figures: Figure[]): string {
  const heading = ["work", "median", "reference", "median", "ratio", "limit", "rounds", "proportional"];
  const rows = figures.map(cellsOf);
  const widths = heading.map((title, column) => Math.max(title.length, ...rows.map((row) => row[column]?.length ?? 0)));
  const line = (cells: string[]) => `| ${cells.map((cell, column) => cell.padEnd(widths[column] ?? 0)).join(" | ")} |`;
  return [heading, widths.map((width) => "-".repeat(width)), ...rows].map(line).join("\n");
}
