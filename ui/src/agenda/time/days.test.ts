import { expect, it } from "vitest";
import { dayKey, isoWeek, monthGrid, periodOf, shiftDayKey, weekdayOrFriday, weekDays, weekRangeLabel } from "./days";

const noon = (key: string) => new Date(`${key}T12:00`);

it.each([
  ["2026-03-29", "2026-03-22T23:00:00.000Z", "2026-03-29T22:00:00.000Z"],
  ["2026-10-25", "2026-10-18T22:00:00.000Z", "2026-10-25T23:00:00.000Z"],
  ["2027-01-01", "2026-12-27T23:00:00.000Z", "2027-01-03T23:00:00.000Z"],
])("runs the week of %s from one Monday's midnight to the next", (day, start, end) => {
  expect(periodOf(weekDays(noon(day)))).toEqual({ start, end });
});

it.each([
  ["2026-06-30", "2026-06-01", "2026-07-12"],
  ["2026-10-31", "2026-09-28", "2026-11-08"],
  ["2027-01-15", "2026-12-28", "2027-02-07"],
])("gives the month of %s 42 different midnights", (day, first, last) => {
  const grid = monthGrid(noon(day));
  const keys = grid.map(dayKey);
  expect([keys[0], keys.at(-1), new Set(keys).size]).toEqual([first, last, 42]);
  expect(grid.filter((date) => date.getHours() !== 0)).toEqual([]);
});

it.each([
  ["2026-03-30", -1, "2026-03-29"],
  ["2026-10-25", 1, "2026-10-26"],
  ["2026-12-31", 1, "2027-01-01"],
  ["2028-03-01", -1, "2028-02-29"],
])("shifts %s by %i", (key, count, shifted) => {
  expect(shiftDayKey(key, count)).toBe(shifted);
});

it.each([
  ["2027-01-01", 53],
  ["2027-01-04", 1],
  ["2024-12-30", 1],
  ["2026-03-29", 13],
  ["2026-03-30", 14],
  ["2026-10-26", 44],
])("puts %s in week %i", (day, week) => {
  expect(isoWeek(noon(day))).toBe(week);
});

it("labels a week, naming the first day's month only when it differs", () => {
  expect(weekRangeLabel(noon("2026-12-26"))).toBe("21 – 27 décembre 2026");
  expect(weekRangeLabel(noon("2026-12-31"))).toBe("28 décembre – 3 janvier 2027");
  expect(weekRangeLabel(noon("2026-10-28"), 5)).toBe("26 – 30 octobre 2026");
});

it("moves a weekend day back to its Friday", () => {
  const days = ["2026-10-29", "2026-10-31", "2026-11-01"].map((key) => dayKey(weekdayOrFriday(noon(key))));
  expect(days).toEqual(["2026-10-29", "2026-10-30", "2026-10-30"]);
});
