import { Archive, Mail, MailOpen, Trash, X } from "lucide-react";
import { useState } from "react";
import { IconButton } from "../../kit";
import { mailSource, MessageReader, REPLY_ACTIONS, replyTo, TrashDialog } from "../../mail";
import type { MessageRow } from "../../records";
import styles from "./QuickReader.module.css";

interface QuickReaderProps {
  message: MessageRow;
  onMove: (message: MessageRow, destination: "archive" | "trash") => void;
  onClose: () => void;
}

/** The selected message, under the actions that it most often calls for. */
export function QuickReader({ message, onMove, onClose }: QuickReaderProps) {
  const [confirming, setConfirming] = useState(false);
  const actions = mailSource.actionState([message.id]);
  const offered = (action: keyof typeof actions, label: string) => ({
    label: actions[action].reason ?? label,
    disabled: !actions[action].enabled,
  });

  return (
    <>
      <div role="toolbar" aria-label="Actions du message" className={styles.bar}>
        {REPLY_ACTIONS.map(({ mode, label, icon }) => (
          <IconButton key={mode} small icon={icon} label={label} onClick={() => replyTo(message, mode)} />
        ))}
        <span className={styles.divider} />
        <IconButton
          small
          icon={Archive}
          {...offered("archive", "Archiver")}
          onClick={() => onMove(message, "archive")}
        />
        <IconButton
          small
          icon={Trash}
          {...offered("trash", "Mettre à la corbeille")}
          onClick={() => setConfirming(true)}
        />
        <IconButton
          small
          icon={message.unread ? MailOpen : Mail}
          {...offered("flags", message.unread ? "Marquer comme lu" : "Marquer comme non lu")}
          onClick={() => void mailSource.update([message.id], { unread: !message.unread })}
        />
        <IconButton small className={styles.close} icon={X} label="Fermer le lecteur (Échap)" onClick={onClose} />
      </div>
      <MessageReader compact message={message} />
      {confirming && (
        <TrashDialog count={1} onConfirm={() => onMove(message, "trash")} onClose={() => setConfirming(false)} />
      )}
    </>
  );
}
