import { memo, useRef } from "react";
import { useAppearance } from "../../appearance";
import type { MessageDetail } from "../source/MessageDetails";
import { paragraphsOf, sizedDocument } from "./bodyContent";
import styles from "./MessageBody.module.css";

/**
 * One frame serves every message in turn: a frame made anew for each message leaves the web engine holding memory that
 * it gives back only when the system runs short. Without a document to show, the frame is hidden and keeps the last
 * one, since a document replaced while the one before is still on its way may never be drawn.
 */
export const MessageBody = memo(function MessageBody({ detail }: { detail: MessageDetail | null }) {
  const { displayLevel } = useAppearance();
  const html = detail?.html;
  const shown = useRef("");
  if (html !== undefined) shown.current = sizedDocument(html, displayLevel);
  return (
    <>
      {/* The empty sandbox denies the message everything: scripts, forms, windows and this page's origin. */}
      <iframe
        className={styles.frame}
        title="Contenu du message"
        sandbox=""
        referrerPolicy="no-referrer"
        hidden={html === undefined}
        srcDoc={shown.current}
      />
      {detail && html === undefined && (
        <div className={styles.text} data-selectable>
          {paragraphsOf(detail.text ?? "").map((paragraph, index) => (
            <p key={index}>{paragraph}</p>
          ))}
        </div>
      )}
    </>
  );
});
