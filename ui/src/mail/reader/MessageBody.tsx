import { memo } from "react";
import { useAppearance } from "../../appearance";
import type { MessageDetail } from "../source/MessageDetails";
import { paragraphsOf, sizedDocument } from "./bodyContent";
import styles from "./MessageBody.module.css";

export const MessageBody = memo(function MessageBody({ detail: { html, text = "" } }: { detail: MessageDetail }) {
  const { displayLevel } = useAppearance();
  if (html !== undefined) {
    // The empty sandbox denies the message everything: scripts, forms, windows and this page's origin.
    return (
      <iframe
        className={styles.frame}
        title="Contenu du message"
        sandbox=""
        referrerPolicy="no-referrer"
        srcDoc={sizedDocument(html, displayLevel)}
      />
    );
  }
  return (
    <div className={styles.text} data-selectable>
      {paragraphsOf(text).map((paragraph, index) => (
        <p key={index}>{paragraph}</p>
      ))}
    </div>
  );
});
