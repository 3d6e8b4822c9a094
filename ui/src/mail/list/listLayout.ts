import { groupRows, type PlacedGroup } from "../../kit";
import { dateGroup, type MessageRow, OLDEST_DATE_GROUP } from "../../records";

const TEXT_HEIGHT = 2.8;
const LABELS_HEIGHT = 1.6;

/** Places the messages under the headings of their dates. Heights are in rem. */
export function layOutRows(
  rows: readonly MessageRow[],
  hasLabels: (row: MessageRow) => boolean,
  displayLevel: number,
  now: Date,
): PlacedGroup<MessageRow>[] {
  const rowHeight = TEXT_HEIGHT + 2 * (0.85 + 0.2 * displayLevel);
  return groupRows(
    rows,
    (row) => (hasLabels(row) ? rowHeight + LABELS_HEIGHT : rowHeight),
    (row, previous) => (previous === OLDEST_DATE_GROUP ? previous : dateGroup(row.receivedAt, now)),
  );
}
