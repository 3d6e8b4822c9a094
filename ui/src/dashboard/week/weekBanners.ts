import { byStart, dayKey, firstDay, lastDay } from "../../agenda";
import type { EventOccurrence } from "../../bridge";

type Timed = Pick<EventOccurrence, "occurrenceStart" | "occurrenceEnd" | "allDay">;

/** An event drawn across days. Columns and lanes count from 0, and `last` is included. */
export interface Banner<Event> {
  event: Event;
  first: number;
  last: number;
  lane: number;
}

export interface WeekLayout<Event> {
  banners: Banner<Event>[];
  /** For each day, the events that lie within it. */
  columns: Event[][];
}

function inLanes<Event extends Timed>(banners: Omit<Banner<Event>, "lane">[]): Banner<Event>[] {
  const laneEnds: number[] = [];
  banners.sort((a, b) => a.first - b.first || b.last - a.last || byStart(a.event, b.event));
  return banners.map((banner) => {
    const free = laneEnds.findIndex((end) => end < banner.first);
    const lane = free < 0 ? laneEnds.length : free;
    laneEnds[lane] = banner.last;
    return { ...banner, lane };
  });
}

/** Lays out consecutive days: all-day and multi-day events as banners, the others in their day's column. */
export function weekBanners<Event extends Timed>(events: readonly Event[], days: readonly Date[]): WeekLayout<Event> {
  const keys = days.map(dayKey);
  const columns = days.map((): Event[] => []);
  const banners = [];
  for (const event of events.toSorted(byStart)) {
    const [from, to] = [firstDay(event), lastDay(event)];
    const first = keys.findIndex((key) => key >= from);
    const last = keys.findLastIndex((key) => key <= to);
    if (first < 0 || last < 0) continue;
    if (event.allDay || from !== to) banners.push({ event, first, last });
    else columns[first]?.push(event);
  }
  return { banners: inLanes(banners), columns };
}
