import { expect, it } from "vitest";
import { sampleEvent } from "../eventSamples";
import { dayKey, weekDays } from "./days";
import { layoutDay, layoutDayWithOverflow, type Slot } from "./layout";
import { eventsOfDay, hourRange, spanOnDay } from "./occurrences";

// The day on which summer time begins: the grid follows the clock on the wall.
const DAY = new Date(2026, 2, 29);
const HOURS = { start: 8, end: 18 };

function at(hours: string) {
  const [start, end] = hours.split("-");
  return sampleEvent(`2026-03-29T${start}`, `2026-03-29T${end}`, { title: hours });
}

const box = ({ top, height, column, columns }: Slot) => `${top}+${height} ${column}/${columns}`;

it.each([
  ["2026-12-30T00:00", "2027-01-01T00:00", ["2026-12-30 0-1440", "2026-12-31 0-1440"]],
  ["2026-12-31T23:00", "2027-01-01T01:00", ["2026-12-31 1380-1440", "2027-01-01 0-60"]],
  ["2026-12-31T22:00", "2027-01-01T00:00", ["2026-12-31 1320-1440"]],
  ["2026-12-31T00:00", "2026-12-31T00:00", ["2026-12-31 0-15"]],
  ["2026-12-31T23:55", "2026-12-31T23:58", ["2026-12-31 1435-1440"]],
])("spreads an event from %s to %s over its days", (start, end, expected) => {
  const spans = weekDays(new Date(2026, 11, 31)).flatMap((day) =>
    eventsOfDay([sampleEvent(start, end)], day).map((event) => {
      const span = spanOnDay(event, dayKey(day));
      return `${dayKey(day)} ${span?.start}-${span?.end}`;
    }),
  );
  expect(spans).toEqual(expected);
});

it("widens the hours for the timed events of the days on show, and for no other", () => {
  const allDay = sampleEvent("2026-03-29T00:00", "2026-03-30T00:00", { allDay: true });
  const nextDay = sampleEvent("2026-03-30T05:00", "2026-03-30T23:00");
  expect(hourRange([allDay, nextDay], [DAY])).toEqual(HOURS);
  expect(hourRange([at("06:30-07:00"), at("20:00-20:30")], [DAY])).toEqual({ start: 6, end: 21 });
});

it.each([
  [["09:00-09:05", "20:00-20:30"], ["60+15 0/1"]],
  [
    ["17:30-19:00", "07:00-09:00"],
    ["0+60 0/1", "570+30 0/1"],
  ],
  [
    ["09:00-10:00", "09:30-11:00", "10:00-10:30", "11:00-12:00"],
    ["60+60 0/2", "90+90 1/2", "120+30 0/2", "180+60 0/1"],
  ],
])("lays out %j", (events, boxes) => {
  expect(layoutDay(events.map(at), HOURS, DAY).map(box)).toEqual(boxes);
});

it("gathers what exceeds the columns into one slot, leaving other clusters alone", () => {
  const events = ["09:00-10:00", "09:15-09:45", "09:30-11:00", "14:00-15:00", "14:00-16:00"].map(at);
  const { placed, overflow } = layoutDayWithOverflow(events, HOURS, 2, DAY);
  expect(placed.map(box)).toEqual(["60+60 0/2", "360+60 0/2", "360+120 1/2"]);
  expect(overflow.map(box)).toEqual(["75+105 1/2"]);
  expect(overflow[0]?.events).toEqual(events.slice(1, 3));
});
