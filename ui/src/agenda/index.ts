// The agenda view, and what the dashboard reuses of it. Components are lazy, to stay out of the first script.
import { classes, lazyComponent } from "../kit";
import tint from "./events/tint.module.css";

export { calendarVisibility, isCalendarShown } from "./events/calendars";
export { startTime, timeRange } from "./events/eventTexts";
export { type ShownEvent, shownEvents } from "./events/shownEvents";
export { NO_WRITABLE_CALENDAR, useEventEditing } from "./events/useEventEditing";
export { addDays, DAY_NAMES, dayKey, isoWeek, isWeekend, periodOf, weekDays, weekRangeLabel } from "./time/days";
export { byStart, firstDay, lastDay } from "./time/occurrences";
export { WordTitle } from "./grid/WordTitle";

/** The class that turns an event's `colours` into the `--tint-…` variables of either scheme. */
export const tinted = classes(tint.tinted);

export const AgendaView = lazyComponent(() => import("./view/AgendaView").then((module) => module.AgendaView));
export const EventDetails = lazyComponent(() => import("./panels/EventDetails").then((module) => module.EventDetails));
export const EventEditor = lazyComponent(() => import("./panels/EventEditor").then((module) => module.EventEditor));
