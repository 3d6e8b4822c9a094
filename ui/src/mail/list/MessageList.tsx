import { Inbox, SearchX } from "lucide-react";
import { type MouseEvent, useEffectEvent, useLayoutEffect, useMemo, useState } from "react";
import { useAppearance } from "../../appearance";
import { classes, EmptyState, kicker, usePolling, useStore } from "../../kit";
import { spansFolders } from "../../records";
import { useLabelsOf } from "../labels/useLabelsOf";
import { mailSource } from "../mailSource";
import { findAccount, findFolder } from "../scopes";
import type { MailVisit } from "../view/MailVisit";
import { ListFooter } from "./ListFooter";
import {
  HEADING_HEIGHT,
  layOutRows,
  type PlacedGroup,
  type PlacedRow,
  rowsInSight,
  scrollTopShowing,
} from "./listLayout";
import { ListRow, rowElementId } from "./ListRow";
import styles from "./MessageList.module.css";
import { useViewport } from "./useViewport";

const CLOCK_INTERVAL_MS = 60_000;

function EmptyList({ query }: { query: string }) {
  const loading = useStore(mailSource.state, (state) => state.loading);
  if (loading) return <EmptyState title="Chargement des messages…" />;
  if (query) return <EmptyState icon={SearchX} title="Aucun résultat" detail={`Rien ne correspond à « ${query} ».`} />;
  return <EmptyState icon={Inbox} title="Aucun message" detail="Ce dossier est vide." />;
}

/** The rows of the scope. Only those in sight exist in the document, however long the list. */
export function MessageList({ visit }: { visit: MailVisit }) {
  const { browser } = visit;
  const { scope, filter, query, listed, shownCount, selection, reveal } = useStore(browser.state);
  const accounts = useStore(mailSource.state, (state) => state.accounts);
  const folders = useStore(mailSource.state, (state) => state.folders);
  const { displayLevel } = useAppearance();
  const labelsOf = useLabelsOf();
  const [now, setNow] = useState(() => new Date());
  usePolling(() => setNow(new Date()), CLOCK_INTERVAL_MS);

  const groups = useMemo(
    () => layOutRows(listed.slice(0, shownCount), (row) => labelsOf(row).length > 0, displayLevel, now),
    [listed, shownCount, labelsOf, displayLevel, now],
  );
  const { scroller, viewport, scroll } = useViewport();
  const scrollToMessage = useEffectEvent((id: number) => scroll((sight) => scrollTopShowing(groups, id, sight)));
  useLayoutEffect(() => scroll(() => 0), [scroll, scope, filter, query]);
  useLayoutEffect(() => {
    if (reveal) scrollToMessage(reveal.id);
  }, [reveal]);

  const openMenu = (event: MouseEvent) => {
    event.preventDefault();
    if (browser.selected.size > 0) visit.menu.set({ kind: "message", x: event.clientX, y: event.clientY });
  };

  const drawRow = (group: PlacedGroup, { row, index, top, height }: PlacedRow) => {
    const folder = findFolder({ folders }, row.folderId);
    const accountName = findAccount({ accounts }, row.accountId)?.displayName;
    return (
      <ListRow
        key={row.id}
        browser={browser}
        message={row}
        folder={folder}
        labels={labelsOf(row)}
        folderTag={spansFolders(scope) ? folder?.label : undefined}
        accountTag={scope.kind === "unified" ? accountName?.trim().split(/\s/)[0] : undefined}
        selected={selection.selected.has(row.id)}
        now={now}
        top={top - group.top}
        height={height}
        index={index}
        listSize={listed.length}
      />
    );
  };

  return (
    <div className={styles.scroller} {...scroller}>
      {listed.length === 0 ? (
        <EmptyList query={query} />
      ) : (
        <div
          role="listbox"
          aria-label="Messages"
          aria-multiselectable
          aria-activedescendant={selection.anchor === null ? undefined : rowElementId(selection.anchor)}
          tabIndex={0}
          className={styles.rows}
          onContextMenu={openMenu}
        >
          {groups.map((group, position) => (
            <div key={position} role="group" aria-label={group.heading} style={{ height: `${group.height}rem` }}>
              <div className={classes(kicker, styles.heading)} style={{ height: `${HEADING_HEIGHT}rem` }} aria-hidden>
                {group.heading}
              </div>
              {rowsInSight(group, viewport).map((placed) => drawRow(group, placed))}
            </div>
          ))}
        </div>
      )}
      <ListFooter visit={visit} scope={scope} hiddenCount={listed.length - shownCount} />
    </div>
  );
}
