import { Fragment, useEffect, useLayoutEffect, useRef, useState } from "react";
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

/** What the reader shows of one message's content. */
interface Shown {
  id: number;
  detail: MessageDetail | null;
  error: string | null;
}

const nothingFor = (id: number): Shown => ({ id, detail: null, error: null });

/** The content of the message on show. An answer that comes for a message left since is dropped. */
function useShown(message: MessageRow): [Shown, (detail: MessageDetail) => void] {
  // Marking the message makes a new row of it, which is no reason to fetch it again.
  const [opened, setOpened] = useState(message);
  if (opened.id !== message.id) setOpened(message);
  const [shown, setShown] = useState(() => nothingFor(message.id));
  const showing = useRef(opened.id);
  useEffect(() => {
    showing.current = opened.id;
    let current = true;
    mailSource.loadDetail(opened).then(
      (detail) => current && setShown({ id: opened.id, detail, error: null }),
      (failure) => current && setShown({ id: opened.id, detail: null, error: errorText(failure) }),
    );
    return () => {
      current = false;
    };
  }, [opened]);
  const { id } = opened;
  const replace = (detail: MessageDetail) => {
    if (showing.current === id) setShown({ id, detail, error: null });
  };
  return [shown.id === message.id ? shown : nothingFor(message.id), replace];
}

function Article({ message, compact, onShowInFolder }: MessageReaderProps) {
  const [{ detail, error }, setDetail] = useShown(message);
  // The body keeps its place, and so its frame, from one message to the next; the rest is made anew.
  return (
    <article className={classes(styles.article, compact && styles.compact)}>
      <Fragment key={`head ${message.id}`}>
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
      </Fragment>
      <MessageBody key="body" detail={detail} />
      <Fragment key={`foot ${message.id}`}>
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
      </Fragment>
    </article>
  );
}

/** One message, in a region that fills its column and scrolls. Each message starts afresh, at the top. */
export function MessageReader(props: MessageReaderProps) {
  const region = useRef<HTMLElement>(null);
  const { id } = props.message;
  useLayoutEffect(() => {
    const zone = region.current;
    if (!zone) return;
    zone.scrollTop = 0;
    // As if the region were new: the focus does not stay behind in what the last message showed.
    if (document.activeElement instanceof HTMLElement && zone.contains(document.activeElement)) {
      document.activeElement.blur();
    }
  }, [id]);
  return (
    <section ref={region} className={styles.reader} aria-label="Lecture du message" tabIndex={0} data-reading-zone>
      <Article {...props} />
    </section>
  );
}
