/** One line of the table. */
export interface Figure {
  work: string;
  unit: "ms" | "MB";
  measured: number;
  reference?: { name: string; measured: number };
  /** The most that the ratio may be or, without a reference, the measure itself. */
  limit?: number;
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

function cellsOf({ work, unit, measured, reference, limit }: Figure): string[] {
  const amount = (value: number) => `${value.toFixed(value < 100 ? 1 : 0)} ${unit}`;
  const ratio = (value: number) => `${value.toFixed(2)}×`;
  const judged = reference ? measured / reference.measured : measured;
  const comparison = reference ? [reference.name, amount(reference.measured), ratio(judged)] : ["", "", ""];
  const verdict = limit ? `${limit}${reference ? "×" : ` ${unit}`}${judged <= limit ? "" : " MISSED"}` : "";
  return [work, amount(measured), ...comparison, verdict];
}

/** In Markdown, aligned so that it also reads in a terminal. */
export function tableOf(figures: Figure[]): string {
  const heading = ["work", "median", "reference", "median", "ratio", "limit"];
  const rows = figures.map(cellsOf);
  const widths = heading.map((title, column) => Math.max(title.length, ...rows.map((row) => row[column]?.length ?? 0)));
  const line = (cells: string[]) => `| ${cells.map((cell, column) => cell.padEnd(widths[column] ?? 0)).join(" | ")} |`;
  return [heading, widths.map((width) => "-".repeat(width)), ...rows].map(line).join("\n");
}
