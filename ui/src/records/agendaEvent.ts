import type { DavCalendar, EventOccurrence } from "../bridge";
import { clockText, parseDate, shortDateText, weekdayText } from "./dates";

export interface AgendaEvent extends EventOccurrence {
  color: string;
  attendees: string[];
  source: "caldav";
}

export function agendaEvent(occurrence: EventOccurrence, calendar: DavCalendar | undefined): AgendaEvent {
  // Without an offset, these texts are read as local times.
  const start = parseDate(occurrence.occurrenceStart);
  const end = parseDate(occurrence.occurrenceEnd);
  const timeOf = (date: Date | null) => (date ? clockText(date) : "");
  return {
    ...occurrence,
    color: calendar?.color || "blue",
    attendees: [],
    source: "caldav",
    date: start ? shortDateText(start) : "",
    day: start ? weekdayText(start) : "",
    time: occurrence.allDay ? "Toute la journée" : timeOf(start),
    endTime: occurrence.allDay ? "" : timeOf(end),
  };
}
