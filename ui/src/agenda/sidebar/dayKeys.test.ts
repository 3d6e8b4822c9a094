import { expect, it } from "vitest";
import { dayKey } from "../time/days";
import { steppedDay } from "./dayKeys";

const noon = (key: string) => new Date(`${key}T12:00`);

it.each([
  ["2026-03-26", "ArrowDown", "2026-04-02"],
  ["2026-11-01", "ArrowLeft", "2026-10-31"],
  ["2026-12-31", "ArrowRight", "2027-01-01"],
  ["2027-01-06", "ArrowUp", "2026-12-30"],
  ["2027-01-03", "Home", "2026-12-28"],
  ["2026-12-28", "End", "2027-01-03"],
  ["2027-01-31", "PageDown", "2027-02-28"],
  ["2028-03-31", "PageUp", "2028-02-29"],
])("moves the calendar's focus from %s by %s to %s, at midnight", (key, pressed, expected) => {
  const day = steppedDay(new Date(`${key}T00:00`), pressed);
  expect([day && dayKey(day), day?.getHours()]).toEqual([expected, 0]);
});

it("leaves other keys to the page", () => {
  expect(["Enter", " ", "t", "Tab"].map((pressed) => steppedDay(noon("2026-06-15"), pressed))).toEqual([
    undefined,
    undefined,
    undefined,
    undefined,
  ]);
});
