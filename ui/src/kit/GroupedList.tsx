import { type MouseEvent, type ReactNode, useEffectEvent, useLayoutEffect } from "react";
import { classes } from "./classes";
import styles from "./GroupedList.module.css";
import { kicker } from "./Panel";
import { type PlacedGroup, type PlacedRow, rowsInSight, scrollTopShowing } from "./rowLayout";
import { useViewport } from "./useViewport";

/** The class of a row that is placed by its `top` and `height`, and shows `aria-selected`. */
export const listRow = classes(styles.row);

interface GroupedListProps<Row extends { id: unknown }> {
  label: string;
  groups: readonly PlacedGroup<Row>[];
  drawRow: (placed: PlacedRow<Row>) => ReactNode;
  /** The row on which the keyboard stands. */
  activeElementId: string | undefined;
  /** When it changes, the list goes back to its top. */
  contentKey: string;
  /** A new object asks the list to scroll to that row. */
  reveal: { readonly id: Row["id"] } | null;
  onContextMenu: (event: MouseEvent) => void;
  empty: ReactNode;
  footer?: ReactNode;
}

/** A list box under sticky headings. Only the rows in sight exist in the document, however long the list. */
export function GroupedList<Row extends { id: unknown }>(props: GroupedListProps<Row>) {
  const { groups, contentKey, reveal } = props;
  const { scroller, viewport, scroll } = useViewport();
  const scrollToRow = useEffectEvent((id: Row["id"]) => scroll((sight) => scrollTopShowing(groups, id, sight)));
  useLayoutEffect(() => scroll(() => 0), [scroll, contentKey]);
  useLayoutEffect(() => {
    if (reveal) scrollToRow(reveal.id);
  }, [reveal]);

  return (
    <div className={styles.scroller} {...scroller}>
      {groups.length === 0 ? (
        props.empty
      ) : (
        <div
          role="listbox"
          aria-label={props.label}
          aria-multiselectable
          aria-activedescendant={props.activeElementId}
          tabIndex={0}
          className={styles.rows}
          onContextMenu={props.onContextMenu}
        >
          {groups.map((group, position) => (
            <div key={position} role="group" aria-label={group.heading} style={{ height: `${group.height}rem` }}>
              <div
                className={classes(kicker, styles.heading)}
                style={{ height: `${group.headingHeight}rem` }}
                aria-hidden
              >
                {group.heading}
              </div>
              {rowsInSight(group, viewport).map(props.drawRow)}
            </div>
          ))}
        </div>
      )}
      {props.footer}
    </div>
  );
}
