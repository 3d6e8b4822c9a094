import { expect, it } from "vitest";
import { rowsInSight, scrollTopShowing } from "../../kit";
import { messageRow } from "../../records";
import { sampleSummary } from "../../records/mailSamples";
import { layOutRows } from "./listLayout";

const NOW = new Date("2026-06-10T12:00");
const dates = ["2026-06-10T09:00", "2026-06-10T08:00", ...Array<string>(998).fill("2026-01-01T08:00")];
const rows = dates.map((date, index) => messageRow(index, "a", "INBOX", 1, sampleSummary(index, { date })));
const groups = layOutRows(rows, ({ id }) => id === 1, 0, NOW);

it("stacks the rows under their headings, taller when they have labels", () => {
  expect(groups.map(({ heading, rows }) => [heading, rows.length])).toEqual([
    ["Aujourd’hui", 2],
    ["Plus ancien", 998],
  ]);
  expect(groups[1]?.top).toBeCloseTo(2 + 4.5 + 6.1);
});

it("scrolls no further than needed, and draws only around what is in sight", () => {
  const height = 40;
  expect(scrollTopShowing(groups, 3, { top: 0, height })).toBe(0);
  expect(scrollTopShowing(groups, 0, { top: 900, height })).toBe(0);
  const top = scrollTopShowing(groups, 500, { top: 0, height });
  const drawn = groups.flatMap((group) => rowsInSight(group, { top, height }));
  const target = drawn.find(({ index }) => index === 500)!;
  expect(groups[1]!.top + target.top + target.height).toBeCloseTo(top + height);
  expect(drawn.length).toBeLessThan(20);
});
