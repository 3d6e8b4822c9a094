// Local calendar days. Nothing here adds 24 hours to reach the next day: two days a year have another length.
import { dayText, longDateText, longDayAndMonthText } from "../../records";
import type { Period } from "../../state";

const DAY_MS = 86_400_000;

/** Monday first. */
export const DAY_NAMES = ["Lun", "Mar", "Mer", "Jeu", "Ven", "Sam", "Dim"];
export const WORKING_DAYS = 5;

/** A day as year-month-day. An occurrence's texts begin in the same way, so keys and texts compare as text. */
export const dayKey = dayText;

/** From 0 for Monday to 6 for Sunday. */
export function weekdayIndex(date: Date): number {
  return (date.getDay() + 6) % 7;
}

export function isWeekend(date: Date): boolean {
  return weekdayIndex(date) >= WORKING_DAYS;
}

export function atHour(date: Date, hour: number): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate(), hour);
}

export function startOfDay(date: Date): Date {
  return atHour(date, 0);
}

export function addDays(date: Date, count: number): Date {
  const result = new Date(date);
  result.setDate(date.getDate() + count);
  return result;
}

/** The first day of the month that comes `count` months after the date's. */
export function addMonths(date: Date, count: number): Date {
  return new Date(date.getFullYear(), date.getMonth() + count, 1);
}

export function startOfWeek(date: Date): Date {
  return startOfDay(addDays(date, -weekdayIndex(date)));
}

function daysFrom(first: Date, length: number): Date[] {
  return Array.from({ length }, (_, index) => addDays(first, index));
}

export function weekDays(date: Date): Date[] {
  return daysFrom(startOfWeek(date), 7);
}

/** Six whole weeks, from the one that holds the first day of the date's month. */
export function monthGrid(date: Date): Date[] {
  return daysFrom(startOfWeek(addMonths(date, 0)), 42);
}

/** The midnight that begins the first of consecutive days, and the one that ends the last. */
export function periodOf(days: readonly Date[]): Period {
  const [first = new Date()] = days;
  return { start: startOfDay(first).toISOString(), end: startOfDay(addDays(first, days.length)).toISOString() };
}

/** "2026-02-03T09:05", the form of a date and time field. */
export function localDateTime(date: Date): string {
  const clock = [date.getHours(), date.getMinutes()].map((part) => String(part).padStart(2, "0"));
  return `${dayKey(date)}T${clock.join(":")}`;
}

export function shiftDayKey(key: string, count: number): string {
  return dayKey(addDays(new Date(`${key}T12:00`), count));
}

export function weekdayOrFriday(date: Date): Date {
  return isWeekend(date) ? addDays(date, WORKING_DAYS - 1 - weekdayIndex(date)) : date;
}

/** The ISO 8601 week number: a week belongs to the year of its Thursday, and week 1 holds the 4th of January. */
export function isoWeek(date: Date): number {
  const monday = startOfWeek(date);
  const firstMonday = startOfWeek(new Date(addDays(monday, 3).getFullYear(), 0, 4));
  return 1 + Math.round((monday.getTime() - firstMonday.getTime()) / (7 * DAY_MS));
}

/** "21 – 27 décembre 2026", for the first `count` days of the date's week. */
export function weekRangeLabel(date: Date, count = 7): string {
  const first = startOfWeek(date);
  const last = addDays(first, count - 1);
  const from = first.getMonth() === last.getMonth() ? first.getDate() : longDayAndMonthText(first);
  return `${from} – ${longDateText(last)}`;
}
