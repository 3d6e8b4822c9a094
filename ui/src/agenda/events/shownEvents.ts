import type { CSSProperties } from "react";
import type { DavCalendar, EventOccurrence } from "../../bridge";
import { type AgendaEvent, searchText, searchWords } from "../../records";
import { calendarColours, calendarDisplayName, isCalendarShown, type Visibility } from "./calendars";

type Merged<Event> = Event & {
  /** The names of the other calendars that hold the same event. */
  alsoIn: string[];
};

export interface ShownEvent extends Merged<AgendaEvent> {
  calendarLabel: string;
  /** Sets `--fill` and `--ink`. */
  colours: CSSProperties;
}

export function isEditable({ readOnly, accountId, calendarId, resourceId, etag }: EventOccurrence): boolean {
  return !readOnly && [accountId, calendarId, resourceId, etag].every(Boolean);
}

/** Keeps the first of the occurrences that have the same uid and start. */
export function mergeDuplicates<Event extends EventOccurrence>(events: readonly Event[]): Merged<Event>[] {
  const merged = new Map<string | Event, Merged<Event>>();
  for (const event of events) {
    const key = event.uid ? `${event.occurrenceStart} ${event.uid}` : event;
    const first = merged.get(key);
    if (!first) merged.set(key, { ...event, alsoIn: [] });
    else if (![first.calendarName, ...first.alsoIn].includes(event.calendarName)) first.alsoIn.push(event.calendarName);
  }
  return [...merged.values()];
}

function searchEvents(events: AgendaEvent[], query: string): AgendaEvent[] {
  const words = searchWords(query);
  if (words.length === 0) return events;
  return events.filter(({ title, location, memo }) => {
    const text = searchText(`${title} ${location} ${memo}`);
    return words.every((word) => text.includes(word));
  });
}

/** The events that match the query and lie in no hidden calendar, each one once. */
export function shownEvents(
  events: readonly AgendaEvent[],
  calendars: readonly DavCalendar[],
  visibility: Visibility,
  query = "",
): ShownEvent[] {
  const hidden = new Set(calendars.filter((calendar) => !isCalendarShown(calendar, visibility)).map(({ id }) => id));
  const visible = events.filter(({ calendarId }) => !hidden.has(calendarId));
  return mergeDuplicates(searchEvents(visible, query)).map((event) => {
    const calendar = calendars.find(({ id }) => id === event.calendarId);
    return {
      ...event,
      calendarLabel: calendarDisplayName(
        calendar?.name ?? event.calendarName,
        calendar?.shared ?? event.calendarShared,
      ),
      colours: calendarColours(calendars, event.calendarId),
    };
  });
}
