// Where each row of a long list lies, in rem, so that only those in sight need to be drawn.

const HEADING_HEIGHT = 2;
/** Rows this far out of sight are drawn too, ready for the next turn of the wheel. */
const OVERSCAN = 20;

export interface Span {
  readonly top: number;
  readonly height: number;
}

/** Its `top` is counted from that of its group. */
export interface PlacedRow<Row> extends Span {
  readonly row: Row;
  /** In the whole list. */
  readonly index: number;
}

export interface PlacedGroup<Row> {
  readonly heading: string;
  readonly headingHeight: number;
  readonly top: number;
  height: number;
  readonly rows: PlacedRow<Row>[];
}

/** Stacks the rows, starting a group wherever the heading changes. An empty heading takes no room. */
export function groupRows<Row>(
  rows: readonly Row[],
  heightOf: (row: Row) => number,
  headingOf: (row: Row, previous: string | undefined) => string = () => "",
): PlacedGroup<Row>[] {
  const groups: PlacedGroup<Row>[] = [];
  let group: PlacedGroup<Row> | undefined;
  rows.forEach((row, index) => {
    const heading = headingOf(row, group?.heading);
    if (group?.heading !== heading) {
      const headingHeight = heading ? HEADING_HEIGHT : 0;
      group = { heading, headingHeight, top: group ? group.top + group.height : 0, height: headingHeight, rows: [] };
      groups.push(group);
    }
    const height = heightOf(row);
    group.rows.push({ row, index, top: group.height, height });
    group.height += height;
  });
  return groups;
}

export function rowsInSight<Row>(group: PlacedGroup<Row>, viewport: Span): PlacedRow<Row>[] {
  const start = viewport.top - group.top - OVERSCAN;
  const end = start + viewport.height + 2 * OVERSCAN;
  return group.rows.filter(({ top, height }) => top + height > start && top < end);
}

/** The nearest scroll position at which the row is whole in sight, clear of the heading that sticks at the top. */
export function scrollTopShowing<Row extends { id: unknown }>(
  groups: readonly PlacedGroup<Row>[],
  id: Row["id"],
  viewport: Span,
): number {
  for (const group of groups) {
    const placed = group.rows.find(({ row }) => row.id === id);
    if (!placed) continue;
    const top = group.top + placed.top;
    return Math.min(top - group.headingHeight, Math.max(viewport.top, top + placed.height - viewport.height));
  }
  return viewport.top;
}
