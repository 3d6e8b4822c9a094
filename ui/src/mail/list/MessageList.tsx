import { Inbox } from "lucide-react";
import { type MouseEvent, useMemo, useState } from "react";
import { useAppearance } from "../../appearance";
import { EmptyState, GroupedList, NoResult, type PlacedRow, usePolling, useStore } from "../../kit";
import { type MessageRow, spansFolders } from "../../records";
import { useLabelsOf } from "../labels/useLabelsOf";
import { mailSource } from "../mailSource";
import { findAccount, findFolder } from "../scopes";
import type { MailVisit } from "../view/MailVisit";
import { ListFooter } from "./ListFooter";
import { layOutRows } from "./listLayout";
import { ListRow, rowElementId } from "./ListRow";

const CLOCK_INTERVAL_MS = 60_000;

function EmptyList({ query }: { query: string }) {
  const loading = useStore(mailSource.state, (state) => state.loading);
  if (loading) return <EmptyState title="Chargement des messages…" />;
  if (query) return <NoResult query={query} />;
  return <EmptyState icon={Inbox} title="Aucun message" detail="Ce dossier est vide." />;
}

/** The rows of the scope. */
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

  const openMenu = (event: MouseEvent) => {
    event.preventDefault();
    if (browser.selected.size > 0) visit.menu.set({ kind: "message", x: event.clientX, y: event.clientY });
  };

  const drawRow = ({ row, index, top, height }: PlacedRow<MessageRow>) => {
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
        top={top}
        height={height}
        index={index}
        listSize={listed.length}
      />
    );
  };

  return (
    <GroupedList
      label="Messages"
      groups={groups}
      drawRow={drawRow}
      activeElementId={selection.anchor === null ? undefined : rowElementId(selection.anchor)}
      contentKey={JSON.stringify([scope, filter, query])}
      reveal={reveal}
      onContextMenu={openMenu}
      empty={<EmptyList query={query} />}
      footer={<ListFooter visit={visit} scope={scope} hiddenCount={listed.length - shownCount} />}
    />
  );
}
