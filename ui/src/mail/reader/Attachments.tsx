import { FileText } from "lucide-react";
import { errorText } from "../../bridge";
import { classes, notify } from "../../kit";
import type { AttachmentRow, MessageRow } from "../../records";
import { mailSource } from "../mailSource";
import styles from "./Attachments.module.css";

function open(message: MessageRow, attachment: AttachmentRow): void {
  notify(`Téléchargement de « ${attachment.name} »…`);
  void mailSource.openAttachment(message, attachment).then(
    (text) => notify(text),
    (error) => notify(errorText(error), "error"),
  );
}

export function Attachments({ message, attachments }: { message: MessageRow; attachments: readonly AttachmentRow[] }) {
  return (
    <div role="group" aria-label="Pièces jointes" className={styles.attachments}>
      {attachments.map((attachment) => (
        <button
          key={attachment.index}
          type="button"
          className={styles.attachment}
          title="Double-cliquer pour enregistrer et ouvrir"
          onDoubleClick={() => open(message, attachment)}
          // A click that counts no press comes from the keyboard, which has no double click.
          onClick={(event) => event.detail === 0 && open(message, attachment)}
        >
          <span className={classes(styles.kind, attachment.extension === "pdf" && styles.pdf)}>
            {attachment.extension === "pdf" ? "PDF" : <FileText size="1.13rem" strokeWidth={1.9} />}
          </span>
          <span className={styles.name}>{attachment.name}</span>
          <span className={styles.size}>{attachment.size}</span>
        </button>
      ))}
    </div>
  );
}
