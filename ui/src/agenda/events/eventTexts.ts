import { parseDate, weekdayAndDateText } from "../../records";
import { type Occurrence, timePart } from "../time/occurrences";
import type { ShownEvent } from "./shownEvents";

export const READ_ONLY_CALENDAR = "Agenda en lecture seule.";

export function startTime({ occurrenceStart }: Occurrence): string {
  return timePart(occurrenceStart);
}

/** "09:00 – 10:30" */
export function timeRange(event: Occurrence): string {
  return `${startTime(event)} – ${timePart(event.occurrenceEnd)}`;
}

/** "mardi 3 février 2026" */
export function eventDate({ occurrenceStart }: Occurrence): string {
  const start = parseDate(occurrenceStart);
  return start ? weekdayAndDateText(start) : "";
}

/** "1 h 30 min": the time that really passes, whatever the clocks do meanwhile. */
export function durationText({ occurrenceStart, occurrenceEnd }: Occurrence): string {
  const total = Math.round((Date.parse(occurrenceEnd) - Date.parse(occurrenceStart)) / 60_000);
  const [hours, minutes] = [Math.floor(total / 60), total % 60];
  return [hours > 0 && `${hours} h`, minutes > 0 && `${minutes} min`].filter(Boolean).join(" ");
}

export function eventTooltip(event: ShownEvent): string {
  return [!event.allDay && timeRange(event), event.title, event.location].filter(Boolean).join(" · ");
}

function detailLines(event: ShownEvent): string[] {
  return [
    event.title,
    event.allDay ? eventDate(event) : `${eventDate(event)}, ${timeRange(event)}`,
    event.location && `Lieu : ${event.location}`,
    event.calendarLabel && `Agenda : ${event.calendarLabel}`,
    event.memo,
  ].filter(Boolean);
}

/** What "Copier les informations" puts on the clipboard. */
export function detailsText(events: readonly ShownEvent[]): string {
  return events.map((event) => detailLines(event).join("\n")).join("\n\n");
}
