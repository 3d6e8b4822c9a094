import { dayKey, isWeekend } from "../time/days";

/** The attributes by which styles tell today, a weekend day and a day outside `month`. */
export function dayMarks(day: Date, today: Date, month = day) {
  return {
    "data-today": dayKey(day) === dayKey(today) || undefined,
    "data-weekend": isWeekend(day) || undefined,
    "data-outside": day.getMonth() !== month.getMonth() || undefined,
  };
}
