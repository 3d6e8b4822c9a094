import { type CSSProperties, type ReactNode, useEffect, useRef, useState } from "react";
import { Splitter, useStore } from "../../kit";
import { handOver } from "../../state";
import { FolderColumn } from "../folders/FolderColumn";
import { ListHeader } from "../list/ListHeader";
import { MessageList } from "../list/MessageList";
import { ReaderColumn } from "../reader/ReaderColumn";
import { columnWidths, resizeColumn } from "./columnWidths";
import { MailOverlays } from "./MailOverlays";
import styles from "./MailView.module.css";
import { MailVisit } from "./MailVisit";
import { useMailKeys } from "./useMailKeys";

/**
 * Folders, list and reader. `folderFoot`, a notice that comes and goes, stands under the folders, where it moves
 * nothing that the pointer may be about to click.
 */
export function MailView({ folderFoot }: { folderFoot?: ReactNode }) {
  const [visit] = useState(() => new MailVisit(handOver.get().messageId ?? null));
  const searchField = useRef<HTMLInputElement>(null);
  const widths = useStore(columnWidths);
  useEffect(() => visit.browser.follow(), [visit]);
  useMailKeys(visit, searchField);

  return (
    <div
      className={styles.view}
      style={{ "--folders-width": widths.folders, "--list-width": widths.list } as CSSProperties}
    >
      <div className={styles.folders}>
        <FolderColumn visit={visit} />
        {folderFoot}
      </div>
      <Splitter label="Largeur des dossiers" onMove={(distance) => resizeColumn("folders", distance)} />
      <section className={styles.list} aria-label="Liste des messages">
        <ListHeader browser={visit.browser} searchField={searchField} />
        <MessageList visit={visit} />
      </section>
      <Splitter label="Largeur de la liste" onMove={(distance) => resizeColumn("list", distance)} />
      <ReaderColumn visit={visit} />
      <MailOverlays visit={visit} />
    </div>
  );
}
