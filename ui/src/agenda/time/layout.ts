// Places the timed events of one day side by side.
import { dayKey } from "./days";
import { byStart, type HourRange, MINIMUM_MINUTES, type Occurrence, spanOnDay } from "./occurrences";

/** `top` and `height` are minutes from the first hour shown; `column`, from 0, is one of `columns`. */
export interface Slot {
  top: number;
  height: number;
  column: number;
  columns: number;
}

export interface PlacedEvent<Event> extends Slot {
  event: Event;
}

/** One box that stands for the events left without a column. */
export interface OverflowSlot<Event> extends Slot {
  events: Event[];
}

export interface DayLayout<Event> {
  placed: PlacedEvent<Event>[];
  overflow: OverflowSlot<Event>[];
}

const bottomOf = ({ top, height }: Slot) => top + height;

function placeAlone<Event extends Occurrence>(event: Event, hours: HourRange, key: string): PlacedEvent<Event> | null {
  const span = spanOnDay(event, key);
  if (!span) return null;
  const top = Math.max(span.start, hours.start * 60);
  const bottom = Math.min(Math.max(span.end, top + MINIMUM_MINUTES), hours.end * 60);
  return top < bottom ? { event, top: top - hours.start * 60, height: bottom - top, column: 0, columns: 1 } : null;
}

/** Cuts slots, given from the top down, wherever none is running. */
function clustersOf<Item extends Slot>(slots: readonly Item[]): Item[][] {
  const clusters: Item[][] = [];
  let bottom = -Infinity;
  for (const slot of slots) {
    if (slot.top >= bottom) clusters.push([]);
    clusters.at(-1)?.push(slot);
    bottom = Math.max(bottom, bottomOf(slot));
  }
  return clusters;
}

/** Gives each member of a cluster the first column that is free at its top. */
function shareColumns<Item extends Slot>(cluster: readonly Item[]): Item[] {
  const bottoms: number[] = [];
  const members = cluster.map((slot) => {
    const free = bottoms.findIndex((bottom) => bottom <= slot.top);
    const column = free === -1 ? bottoms.length : free;
    bottoms[column] = bottomOf(slot);
    return { ...slot, column };
  });
  return members.map((slot) => ({ ...slot, columns: bottoms.length }));
}

/** Lays out the timed ones among a day's events, in as many columns as they need. */
export function layoutDay<Event extends Occurrence>(
  events: readonly Event[],
  hours: HourRange,
  day: Date,
): PlacedEvent<Event>[] {
  const timed = events.filter((event) => !event.allDay).sort(byStart);
  return clustersOf(timed.flatMap((event) => placeAlone(event, hours, dayKey(day)) ?? [])).flatMap(shareColumns);
}

function gather<Event>(slots: readonly PlacedEvent<Event>[], columns: number): OverflowSlot<Event> {
  const top = Math.min(...slots.map((slot) => slot.top));
  const height = Math.max(...slots.map(bottomOf)) - top;
  return { top, height, column: columns - 1, columns, events: slots.map(({ event }) => event) };
}

/** Where a cluster needs more than `maxColumns`, the last column holds one slot for all the events that do not fit. */
export function layoutDayWithOverflow<Event extends Occurrence>(
  events: readonly Event[],
  hours: HourRange,
  maxColumns: number,
  day: Date,
): DayLayout<Event> {
  const layout: DayLayout<Event> = { placed: [], overflow: [] };
  const fits = ({ column, columns }: Slot) => columns <= maxColumns || column < maxColumns - 1;
  for (const cluster of clustersOf(layoutDay(events, hours, day))) {
    const others = cluster.filter((slot) => !fits(slot));
    layout.placed.push(
      ...cluster.filter(fits).map((slot) => ({ ...slot, columns: Math.min(slot.columns, maxColumns) })),
    );
    if (others.length > 0) layout.overflow.push(gather(others, maxColumns));
  }
  return layout;
}
