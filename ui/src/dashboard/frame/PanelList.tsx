import { type ComponentProps, type ReactNode, useEffectEvent, useLayoutEffect, useMemo, useState } from "react";
import {
  classes,
  groupRows,
  IconButton,
  listRow,
  type PlacedRow,
  rowsInSight,
  scrollTopShowing,
  useViewport,
} from "../../kit";
import styles from "./PanelList.module.css";
import { moveAmongRows } from "./rowFocus";

export interface RowLook {
  content: ReactNode;
  /** Without it, the row only informs. */
  onPress?: () => void;
  /** Makes the row the head of a section. */
  expanded?: boolean;
  tool?: ComponentProps<typeof IconButton>;
}

interface PanelListProps<Row extends { id: string | number }> {
  label: string;
  rows: readonly Row[];
  /** In rem. It must be the same function at each render. */
  heightOf: (row: Row) => number;
  lookOf: (row: Row) => RowLook;
  selectedId: Row["id"] | undefined;
  /** When it changes, the list goes back to its top. */
  contentKey: string;
}

/** Rows that are buttons, of which Tab reaches one. Only that one and those in sight exist in the document. */
export function PanelList<Row extends { id: string | number }>(props: PanelListProps<Row>) {
  const { label, rows, heightOf, lookOf, selectedId, contentKey } = props;
  const { scroller, viewport, scroll } = useViewport();
  const [focusedId, setFocusedId] = useState<Row["id"]>();
  const groups = useMemo(() => groupRows(rows, heightOf), [rows, heightOf]);
  const placed = groups[0]?.rows ?? [];
  const tabStop = placed.find(({ row }) => row.id === selectedId) ?? placed[0];
  const drawn = new Set([...groups.flatMap((group) => rowsInSight(group, viewport)), ...(tabStop ? [tabStop] : [])]);

  const showSelected = useEffectEvent(() => {
    if (selectedId !== undefined) scroll((sight) => scrollTopShowing(groups, selectedId, sight));
  });
  useLayoutEffect(() => scroll(() => 0), [scroll, contentKey]);
  useLayoutEffect(() => showSelected(), [selectedId, viewport.height]);

  const drawRow = ({ row, top, height }: PlacedRow<Row>) => {
    const { content, onPress, expanded, tool } = lookOf(row);
    const selected = row.id === selectedId || undefined;
    const reachable = row === tabStop?.row;
    return (
      <li
        key={row.id}
        className={classes(listRow, styles.row, expanded !== undefined && styles.head)}
        style={{ top: `${top}rem`, height: `${height}rem` }}
        data-active={selected}
        onFocus={() => setFocusedId(row.id)}
      >
        {onPress ? (
          <button
            type="button"
            className={styles.main}
            aria-current={selected}
            aria-expanded={expanded}
            tabIndex={reachable ? 0 : -1}
            data-row
            onClick={onPress}
          >
            {content}
          </button>
        ) : (
          content
        )}
        {tool && (
          <IconButton small className={styles.tool} tabIndex={reachable || row.id === focusedId ? 0 : -1} {...tool} />
        )}
      </li>
    );
  };

  return (
    <div className={styles.scroller} {...scroller}>
      <ul aria-label={label} style={{ height: `${groups[0]?.height ?? 0}rem` }} onKeyDown={moveAmongRows}>
        {[...drawn].sort((a, b) => a.index - b.index).map(drawRow)}
      </ul>
    </div>
  );
}
