import { useEffect, useState } from "react";
import { errorText } from "../../bridge";
import { Button, classes, kicker, Notice, useStore } from "../../kit";
import type { MessageRow } from "../../records";
import { LabelChip } from "../labels/LabelChip";
import { useLabelsOf } from "../labels/useLabelsOf";
import { mailSource, replyTo } from "../mailSource";
import { findAccount, findFolder } from "../scopes";
import type { MessageDetail } from "../source/MessageDetails";
import { Attachments } from "./Attachments";
import { MessageBody } from "./MessageBody";
import { MessageHeader } from "./MessageHeader";
import styles from "./MessageReader.module.css";
import { RemoteImagesNotice } from "./RemoteImagesNotice";
import { REPLY_ACTIONS } from "./replyActions";

interface MessageReaderProps {
  message: MessageRow;
  /** For a small panel: tighter, and without the buttons to answer. */
  compact?: boolean;
  onShowInFolder?: () => void;
}

function Origin({ message, onShowInFolder }: MessageReaderProps) {
  const accountName = useStore(mailSource.state, (state) => findAccount(state, message.accountId)?.displayName);
  const folderLabel = useStore(mailSource.state, (state) => findFolder(state, message.folderId)?.label);
  return (
    <p className={classes(kicker, styles.origin)}>
      {`${accountName ?? ""} · `}
      {onShowInFolder ? (
        <Button variant="link" title="Afficher dans son dossier" onClick={onShowInFolder}>
          {folderLabel}
        </Button>
      ) : (
        folderLabel
      )}
    </p>
  );
}

function Labels({ message }: { message: MessageRow }) {
  const labels = useLabelsOf()(message);
  if (labels.length === 0) return null;
  const remove = (keyword: string) => void mailSource.setLabel([message.id], keyword, false);
  return (
    <div className={styles.wrap}>
      {labels.map((label) => (
        <LabelChip key={label.keyword} label={label} onRemove={() => remove(label.keyword)} />
      ))}
    </div>
  );
}

function Article({ message, compact, onShowInFolder }: MessageReaderProps) {
  const [detail, setDetail] = useState<MessageDetail | null>(null);
  const [error, setError] = useState<string | null>(null);
  // Marking the message makes a new row of it, which is no reason to fetch it again.
  const [opened] = useState(message);
  useEffect(() => {
    mailSource.loadDetail(opened).then(setDetail, (failure) => setError(errorText(failure)));
  }, [opened]);

  return (
    <article className={classes(styles.article, compact && styles.compact)}>
      <header>
        <Origin message={message} onShowInFolder={onShowInFolder} />
        <h2 className={styles.subject} data-selectable>
          {message.subject}
        </h2>
        <MessageHeader message={message} replyTo={detail?.replyTo ?? []} />
      </header>
      <Labels message={message} />
      {detail && detail.attachments.length > 0 && <Attachments message={message} attachments={detail.attachments} />}
      {detail && detail.blockedRemoteImages > 0 && (
        <RemoteImagesNotice message={message} detail={detail} onLoaded={setDetail} />
      )}
      {detail && <MessageBody detail={detail} />}
      {error !== null && <Notice tone="danger">{error}</Notice>}
      {!detail && error === null && <p className={styles.waiting}>Chargement du message…</p>}
      {!compact && (
        <footer className={styles.wrap}>
          {REPLY_ACTIONS.map(({ mode, label, icon }) => (
            <Button key={mode} icon={icon} onClick={() => replyTo(message, mode)}>
              {label}
            </Button>
          ))}
        </footer>
      )}
    </article>
  );
}

/** One message, in a region that fills its column and scrolls. Each message starts afresh, at the top. */
export function MessageReader(props: MessageReaderProps) {
  return (
    <section
      key={props.message.id}
      className={styles.reader}
      aria-label="Lecture du message"
      tabIndex={0}
      data-reading-zone
    >
      <Article {...props} />
    </section>
  );
}
