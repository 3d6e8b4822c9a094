import { addDays, addMonths, startOfWeek } from "../time/days";

/** The same day of another month, or that month's last day when it is shorter. */
function sameDayOfMonth(day: Date, count: number): Date {
  const first = addMonths(day, count);
  const length = new Date(first.getFullYear(), first.getMonth() + 1, 0).getDate();
  return new Date(first.getFullYear(), first.getMonth(), Math.min(day.getDate(), length));
}

const STEPS: Record<string, (day: Date) => Date> = {
  ArrowLeft: (day) => addDays(day, -1),
  ArrowRight: (day) => addDays(day, 1),
  ArrowUp: (day) => addDays(day, -7),
  ArrowDown: (day) => addDays(day, 7),
  Home: (day) => startOfWeek(day),
  End: (day) => addDays(startOfWeek(day), 6),
  PageUp: (day) => sameDayOfMonth(day, -1),
  PageDown: (day) => sameDayOfMonth(day, 1),
};

/** Where a key moves the focus among the days of a calendar, as in any date picker. */
export function steppedDay(day: Date, key: string): Date | undefined {
  return STEPS[key]?.(day);
}
