import { CircleAlert, Paperclip, Star } from "lucide-react";
import type { ReactNode } from "react";
import { classes } from "../../kit";
import { type FolderRow, listDate, type MessageRow } from "../../records";
import styles from "./MessageLines.module.css";

interface MessageLinesProps {
  message: MessageRow;
  folder: FolderRow | undefined;
  now?: Date;
  /** Goes at the end of the subject's line. */
  children?: ReactNode;
}

const MARK_SIZE = "0.9rem";

/** What every list tells of a message: who and when, then the subject and its marks. */
export function MessageLines({ message, folder, now, children }: MessageLinesProps) {
  const outgoing = folder?.role === "sent" || folder?.role === "drafts";
  return (
    <span className={classes(styles.lines, message.unread && styles.unread)}>
      <span className={styles.line}>
        {message.unread && <span className={styles.dot} role="img" aria-label="Non lu" />}
        <span className={styles.sender}>{outgoing ? `À : ${message.to.join(", ")}` : message.sender}</span>
        <time className={styles.date} dateTime={message.receivedAt}>
          {listDate(message.receivedAt, now)}
        </time>
      </span>
      <span className={styles.line}>
        <span className={styles.subject}>{message.subject}</span>
        {message.hasAttachments && <Paperclip size={MARK_SIZE} role="img" aria-label="Pièce jointe" />}
        {message.favorite && <Star className={styles.star} size={MARK_SIZE} role="img" aria-label="Favori" />}
        {message.importance && (
          <CircleAlert className={styles.important} size={MARK_SIZE} role="img" aria-label="Important" />
        )}
        {children}
      </span>
    </span>
  );
}
