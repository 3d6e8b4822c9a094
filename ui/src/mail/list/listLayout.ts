// Where each row of the list lies, in rem, so that only those in sight need to be drawn.
import { dateGroup, type MessageRow, OLDEST_DATE_GROUP } from "../../records";

export const HEADING_HEIGHT = 2;
const TEXT_HEIGHT = 2.8;
const LABELS_HEIGHT = 1.6;
/** Rows this far out of sight are drawn too, ready for the next turn of the wheel. */
const OVERSCAN = 20;

export interface Span {
  readonly top: number;
  readonly height: number;
}

export interface PlacedRow extends Span {
  readonly row: MessageRow;
  /** In the whole list. */
  readonly index: number;
}

export interface PlacedGroup {
  readonly heading: string;
  readonly top: number;
  height: number;
  readonly rows: PlacedRow[];
}

export function layOutRows(
  rows: readonly MessageRow[],
  hasLabels: (row: MessageRow) => boolean,
  displayLevel: number,
  now: Date,
): PlacedGroup[] {
  const rowHeight = TEXT_HEIGHT + 2 * (0.85 + 0.2 * displayLevel);
  const groups: PlacedGroup[] = [];
  let group: PlacedGroup | undefined;
  rows.forEach((row, index) => {
    const heading = group?.heading === OLDEST_DATE_GROUP ? group.heading : dateGroup(row.receivedAt, now);
    if (group?.heading !== heading) {
      group = { heading, top: group ? group.top + group.height : 0, height: HEADING_HEIGHT, rows: [] };
      groups.push(group);
    }
    const height = hasLabels(row) ? rowHeight + LABELS_HEIGHT : rowHeight;
    group.rows.push({ row, index, top: group.top + group.height, height });
    group.height += height;
  });
  return groups;
}

export function rowsInSight({ rows }: PlacedGroup, viewport: Span): PlacedRow[] {
  const start = viewport.top - OVERSCAN;
  const end = viewport.top + viewport.height + OVERSCAN;
  return rows.filter(({ top, height }) => top + height > start && top < end);
}

/** The nearest scroll position at which the message is whole in sight, clear of the heading that sticks at the top. */
export function scrollTopShowing(groups: readonly PlacedGroup[], id: number, viewport: Span): number {
  const placed = groups.map(({ rows }) => rows.find(({ row }) => row.id === id)).find(Boolean);
  if (!placed) return viewport.top;
  return Math.min(placed.top - HEADING_HEIGHT, Math.max(viewport.top, placed.top + placed.height - viewport.height));
}
