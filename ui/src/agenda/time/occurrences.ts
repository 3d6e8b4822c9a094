// The days and minutes that an occurrence covers, read by position from its local texts ("2026-02-03T09:05").
import type { EventOccurrence } from "../../bridge";
import { dayKey, shiftDayKey } from "./days";

export const DAY_MINUTES = 1440;
/** No event is drawn shorter. */
export const MINIMUM_MINUTES = 15;

const USUAL_HOURS: HourRange = { start: 8, end: 18 };

export type Occurrence = Pick<EventOccurrence, "occurrenceStart" | "occurrenceEnd" | "allDay">;

/** Minutes since midnight. */
export interface Span {
  start: number;
  end: number;
}

/** Whole hours; `end` is not included. */
export interface HourRange {
  start: number;
  end: number;
}

export const datePart = (text: string) => text.slice(0, 10);
export const timePart = (text: string) => text.slice(11, 16);

function minutesOf(text: string): number {
  return Number(text.slice(11, 13)) * 60 + Number(text.slice(14, 16));
}

export function byStart({ occurrenceStart: left }: Occurrence, { occurrenceStart: right }: Occurrence): number {
  return Number(left > right) - Number(left < right);
}

export function firstDay({ occurrenceStart }: Occurrence): string {
  return datePart(occurrenceStart);
}

/** An event that ends at midnight does not cover the day that begins then. */
export function lastDay(event: Occurrence): string {
  const endDay = datePart(event.occurrenceEnd);
  if (endDay <= firstDay(event)) return firstDay(event);
  return minutesOf(event.occurrenceEnd) === 0 ? shiftDayKey(endDay, -1) : endDay;
}

function overlapsKeys(event: Occurrence, first: string, last: string): boolean {
  return firstDay(event) <= last && lastDay(event) >= first;
}

/** Whether an occurrence covers any of some consecutive days. */
export function overlapsDays(event: Occurrence, days: readonly Date[]): boolean {
  const [first, last] = [days[0], days.at(-1)];
  return !!first && !!last && overlapsKeys(event, dayKey(first), dayKey(last));
}

/** All-day events first, then by start. */
export function eventsOfDay<Event extends Occurrence>(events: readonly Event[], day: Date): Event[] {
  const key = dayKey(day);
  const covering = events.filter((event) => overlapsKeys(event, key, key));
  return covering.sort((a, b) => Number(b.allDay) - Number(a.allDay) || byStart(a, b));
}

/** The minutes that an occurrence takes of a day that it touches; null when it ended as that day began. */
export function spanOnDay(event: Occurrence, key: string): Span | null {
  const beganBefore = firstDay(event) < key;
  const start = beganBefore ? 0 : minutesOf(event.occurrenceStart);
  const end = datePart(event.occurrenceEnd) > key ? DAY_MINUTES : minutesOf(event.occurrenceEnd);
  if (beganBefore && end <= 0) return null;
  return { start, end: Math.min(Math.max(end, start + MINIMUM_MINUTES), DAY_MINUTES) };
}

/** The usual hours, widened to hold every timed occurrence of the days. */
export function hourRange(events: readonly Occurrence[], days: readonly Date[]): HourRange {
  const timed = events.filter((event) => !event.allDay);
  const spans = days.flatMap((day) => eventsOfDay(timed, day).flatMap((event) => spanOnDay(event, dayKey(day)) ?? []));
  return {
    start: Math.min(USUAL_HOURS.start, ...spans.map(({ start }) => Math.floor(start / 60))),
    end: Math.max(USUAL_HOURS.end, ...spans.map(({ end }) => Math.ceil(end / 60))),
  };
}
