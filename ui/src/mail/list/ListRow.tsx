import { type CSSProperties, memo, type MouseEvent } from "react";
import { Chip, classes, listRow } from "../../kit";
import { type FolderRow, type MessageLabel, type MessageRow, pickModifiers } from "../../records";
import { LabelChip } from "../labels/LabelChip";
import { replyTo } from "../mailSource";
import type { MailBrowser } from "../view/MailBrowser";
import styles from "./ListRow.module.css";
import { MessageLines } from "./MessageLines";

const MAX_CHIPS = 3;

interface ListRowProps {
  browser: MailBrowser;
  message: MessageRow;
  folder: FolderRow | undefined;
  labels: readonly MessageLabel[];
  /** Where the message comes from, in a box that mixes folders or accounts. */
  folderTag: string | undefined;
  accountTag: string | undefined;
  selected: boolean;
  now: Date;
  /** In rem, inside the row's group. */
  top: number;
  height: number;
  index: number;
  listSize: number;
}

export function rowElementId(messageId: number): string {
  return `message-${messageId}`;
}

export const ListRow = memo(function ListRow(props: ListRowProps) {
  const { browser, message, labels, folderTag, accountTag, selected } = props;
  const replyUnlessPicking = (event: MouseEvent) => {
    const { shift, toggle } = pickModifiers(event);
    if (!shift && !toggle) replyTo(message, "reply");
  };
  return (
    <div
      id={rowElementId(message.id)}
      role="option"
      aria-selected={selected}
      aria-posinset={props.index + 1}
      aria-setsize={props.listSize}
      className={classes(listRow, styles.row, labels.length > 0 && styles.tinted)}
      style={{ top: `${props.top}rem`, height: `${props.height}rem`, "--tint": labels[0]?.color } as CSSProperties}
      onClick={(event) => browser.pick(message.id, pickModifiers(event))}
      onDoubleClick={replyUnlessPicking}
      onContextMenu={() => browser.include(message.id)}
    >
      <MessageLines message={message} folder={props.folder} now={props.now}>
        {folderTag && (
          <span className={styles.tag} title="Dossier d’origine">
            {folderTag}
          </span>
        )}
        {accountTag && <span className={styles.tag}>{accountTag}</span>}
      </MessageLines>
      {labels.length > 0 && (
        <div className={styles.labels}>
          {labels.slice(0, MAX_CHIPS).map((label) => (
            <LabelChip key={label.keyword} label={label} />
          ))}
          {labels.length > MAX_CHIPS && <Chip className={styles.more}>+{labels.length - MAX_CHIPS}</Chip>}
        </div>
      )}
    </div>
  );
});
