import type { DavCalendar, EventOccurrence } from "../bridge";
import { type AgendaEvent, agendaEvent } from "../records";

/** For tests: an event of the calendar "work", unless `changes` say otherwise. */
export function sampleEvent(start: string, end: string, changes: Partial<EventOccurrence> = {}): AgendaEvent {
  const content = { uid: "uid", title: "Réunion", location: "", memo: "", allDay: false, recurring: false };
  const place = { accountId: "a", calendarId: "work", calendarName: "work", resourceId: "r", etag: "e" };
  const occurrence = { ...content, ...place, occurrenceStart: start, occurrenceEnd: end, ...changes };
  return agendaEvent(occurrence as EventOccurrence, undefined);
}

export function sampleCalendar(id: string, shared = false): DavCalendar {
  return { id, accountId: "a", name: id, url: "", color: "", shared, readOnly: shared, error: null };
}
