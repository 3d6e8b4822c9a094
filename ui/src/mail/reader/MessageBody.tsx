import { Fragment, memo, useMemo, useRef } from "react";
import { useAppearance } from "../../appearance";
import { Notice } from "../../kit";
import type { MessageDetail } from "../source/MessageDetails";
import { shownText, sizedDocument } from "./bodyContent";
import styles from "./MessageBody.module.css";

function CutNotice() {
  return <Notice tone="warning">Ce message est trop long pour être affiché en entier.</Notice>;
}

/** A message without HTML, as far as the page lays it out quickly. */
function MessageText({ text }: { text: string }) {
  const { paragraphs, cut } = useMemo(() => shownText(text), [text]);
  return (
    <>
      {cut && <CutNotice />}
      <div className={styles.text} data-selectable>
        {paragraphs.map((pieces, index) => (
          <p key={index}>
            {pieces.map((piece, at) => (
              <Fragment key={at}>
                {at > 0 && <wbr />}
                {piece}
              </Fragment>
            ))}
          </p>
        ))}
      </div>
    </>
  );
}

/**
 * Asks for the frame's window, which gives the frame one in this page's scripts: the engine makes a full collection
 * soon after such a window is destroyed with its frame. Without it, the engine may make none for thousands of messages:
 * the list's rows and the last messages' details outlive its quick collections, and the engine's memory that their
 * garbage holds stays with it. The sandbox still runs nothing, and the frame's origin keeps its window closed. A
 * message without HTML gets an empty frame, out of sight, for that alone.
 */
function giveScriptWindow(frame: HTMLIFrameElement | null): void {
  void frame?.contentWindow;
}

/**
 * Each document has a frame of its own, made with it and removed as soon as another message is chosen: no message's
 * body ever stands under another's header, two equal messages share no scroll position or selection, and the page's
 * history stays as it was, since a frame's first document replaces its empty one. A frame that is given a second
 * document adds an entry to the history each time, and may take minutes over a long one.
 */
export const MessageBody = memo(function MessageBody({ detail }: { detail: MessageDetail | null }) {
  const { displayLevel } = useAppearance();
  const html = detail?.html;
  const document = useMemo(
    () => (html === undefined ? undefined : sizedDocument(html, displayLevel)),
    [html, displayLevel],
  );
  // A new detail, or a new text size, is a new document, even when its text is the same.
  const made = useRef({ detail, document, count: 1 });
  if (made.current.detail !== detail || made.current.document !== document) {
    made.current = { detail, document, count: made.current.count + 1 };
  }

  if (!detail) return null;
  const key = made.current.count;
  if (document === undefined) {
    return (
      <>
        <MessageText text={detail.text ?? ""} />
        {/* Nothing is shown in it: it is there to be removed with the message, as a message's frame is. */}
        <iframe key={key} hidden sandbox="" ref={giveScriptWindow} />
      </>
    );
  }
  return (
    <>
      {/* Outside the message's document, which could hide it or draw one of its own. */}
      {detail.truncated && <CutNotice />}
      {/* The empty sandbox denies the message everything: scripts, forms, windows and this page's origin. */}
      <iframe
        key={key}
        className={styles.frame}
        title="Contenu du message"
        sandbox=""
        referrerPolicy="no-referrer"
        srcDoc={document}
        ref={giveScriptWindow}
      />
    </>
  );
});
