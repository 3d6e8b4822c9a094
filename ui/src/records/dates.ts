const DAY_MS = 86_400_000;

/** A formatter costs far more to build than to use: each is built once, when first needed. */
function frenchFormat(options: Intl.DateTimeFormatOptions): (date: Date) => string {
  let format: Intl.DateTimeFormat | undefined;
  return (date) => (format ??= new Intl.DateTimeFormat("fr-FR", options)).format(date);
}

/** "09:05" */
export const clockText = frenchFormat({ hour: "2-digit", minute: "2-digit" });
/** "mardi" */
export const weekdayText = frenchFormat({ weekday: "long" });
/** "03/02/2026" */
export const shortDateText = frenchFormat({});
/** "3 février 2026" */
export const longDateText = frenchFormat({ day: "numeric", month: "long", year: "numeric" });
/** "3 février" */
export const longDayAndMonthText = frenchFormat({ day: "numeric", month: "long" });
/** "février 2026" */
export const monthText = frenchFormat({ month: "long", year: "numeric" });
/** "mardi 3 février 2026" */
export const weekdayAndDateText = frenchFormat({ weekday: "long", day: "numeric", month: "long", year: "numeric" });
/** "3 févr., 09:05" */
export const dayAndClockText = frenchFormat({ day: "numeric", month: "short", hour: "2-digit", minute: "2-digit" });

const dayAndMonth = frenchFormat({ day: "numeric", month: "short" });
const dayMonthAndYear = frenchFormat({ day: "numeric", month: "short", year: "numeric" });
const dateAndTime = frenchFormat({
  weekday: "long",
  day: "numeric",
  month: "long",
  year: "numeric",
  hour: "2-digit",
  minute: "2-digit",
});

/** The instant that an ISO text names; null when there is no text or it names an impossible date. */
export function parseDate(text: string | null): Date | null {
  const date = new Date(text ?? NaN);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** The local day as year-month-day. */
export function dayText(date: Date): string {
  const pad = (value: number, length: number) => String(value).padStart(length, "0");
  return `${pad(date.getFullYear(), 4)}-${pad(date.getMonth() + 1, 2)}-${pad(date.getDate(), 2)}`;
}

function nearbyDay(date: Date, now: Date): "today" | "yesterday" | null {
  const midnight = (days: number) => new Date(now.getFullYear(), now.getMonth(), now.getDate() + days);
  if (date >= midnight(0)) return date < midnight(1) ? "today" : null;
  return date >= midnight(-1) ? "yesterday" : null;
}

/** The date of a list row: the shortest text that places it. */
export function listDate(text: string, now = new Date()): string {
  const date = parseDate(text);
  if (!date) return "";
  const nearby = nearbyDay(date, now);
  if (nearby) return nearby === "today" ? clockText(date) : "Hier";
  const age = now.getTime() - date.getTime();
  // A weekday alone would pass a date in the future off as one of the past week.
  if (age > 0 && age < 6 * DAY_MS) return weekdayText(date);
  return date.getFullYear() === now.getFullYear() ? dayAndMonth(date) : dayMonthAndYear(date);
}

/** Weekday, date and time; empty without a usable date. */
export function fullDate(text: string | null): string {
  const date = parseDate(text);
  return date ? dateAndTime(date) : "";
}

export const OLDEST_DATE_GROUP = "Plus ancien";

/** The heading under which a message list puts this date. */
export function dateGroup(text: string, now = new Date()): string {
  const date = new Date(text);
  const nearby = nearbyDay(date, now);
  if (nearby) return nearby === "today" ? "Aujourd’hui" : "Hier";
  return now.getTime() - date.getTime() < 7 * DAY_MS ? "Cette semaine" : OLDEST_DATE_GROUP;
}

export type HistoryPeriod = "3months" | "6months" | "september" | "all";

/** The first day of a history download, as year-month-day; null for everything. */
export function historySince(period: HistoryPeriod, now = new Date()): string | null {
  if (period === "all") return null;
  if (period === "september") return dayText(new Date(now.getFullYear() - 1, 8, 1));
  const month = now.getMonth() - (period === "3months" ? 3 : 6);
  const daysInMonth = new Date(now.getFullYear(), month + 1, 0).getDate();
  return dayText(new Date(now.getFullYear(), month, Math.min(now.getDate(), daysInMonth)));
}
