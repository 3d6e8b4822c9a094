import type { DavEventWrite, EventOccurrence } from "../../bridge";
import { atHour, localDateTime, shiftDayKey } from "../time/days";
import { datePart, firstDay, lastDay } from "../time/occurrences";

/** What the editor holds. An all-day event has dates for `start` and `end`, and `end` is its last day. */
export type EventForm = Omit<DavEventWrite, "timeZone">;

const NOT_ON_SERVER = { resourceId: null, etag: null, uid: null, occurrenceStart: null };

const toMinutes = (text: string) => text.slice(0, 16);

export function newEventForm(calendarId: string, day: Date, hour: number): EventForm {
  const start = atHour(day, hour);
  // Counted from the real start, which is an hour later when summer time skips the one asked for.
  const end = atHour(day, start.getHours() + 1);
  const times = { start: localDateTime(start), end: localDateTime(end), allDay: false };
  return { ...NOT_ON_SERVER, ...times, calendarId, title: "", location: "", memo: "" };
}

export function editForm(event: EventOccurrence): EventForm {
  const { calendarId, resourceId, etag, uid, title, allDay, location, memo } = event;
  const occurrenceStart = toMinutes(event.occurrenceStart);
  const [start, end] = allDay ? [firstDay(event), lastDay(event)] : [occurrenceStart, toMinutes(event.occurrenceEnd)];
  return { calendarId, resourceId, etag, uid, occurrenceStart, title, start, end, allDay, location, memo };
}

export function duplicateForm(event: EventOccurrence, calendarId: string): EventForm {
  return { ...editForm(event), ...NOT_ON_SERVER, calendarId, title: `${event.title} (copie)` };
}

export function withAllDay(form: EventForm, allDay: boolean): EventForm {
  const convert = (text: string, time: string) => (allDay || !text ? datePart(text) : `${datePart(text)}T${time}`);
  return { ...form, allDay, start: convert(form.start, "09:00"), end: convert(form.end, "10:00") };
}

export function eventToWrite(form: EventForm): DavEventWrite {
  const [start, end] = form.allDay
    ? [datePart(form.start), shiftDayKey(datePart(form.end), 1)]
    : [toMinutes(form.start), toMinutes(form.end)];
  return { ...form, start, end, timeZone: Intl.DateTimeFormat().resolvedOptions().timeZone || "UTC" };
}
