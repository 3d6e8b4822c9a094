import { useEffect, useRef } from "react";
import type { GraphicSignature } from "../../bridge";
import { firstFocus } from "../session/opening";
import { signatureFor } from "../session/signature";
import { isEditing, sendingAccount } from "../session/state";
import styles from "./Body.module.css";
import type { PaneProps } from "./paneProps";

function SignatureImage({ graphic, beforeQuotation }: { graphic: GraphicSignature; beforeQuotation: boolean }) {
  const { mimeType, data, width, height, fileName } = graphic;
  return (
    <figure className={styles.block}>
      <figcaption className={styles.caption}>
        Signature graphique · ajoutée après votre texte{beforeQuotation && ", avant le message cité"}
      </figcaption>
      <img
        className={styles.signature}
        src={`data:${mimeType};base64,${data}`}
        width={width}
        height={height}
        alt={`Signature graphique ${fileName}`}
        draggable={false}
      />
    </figure>
  );
}

/** What the recipients will read: the text, the graphic signature, the quotation. */
export function Body({ composition, state }: PaneProps) {
  const { opening, message } = state;
  const text = useRef<HTMLTextAreaElement>(null);
  const waitsForSignature = state.accounts.status === "loading";
  // Inserting the signature leaves the caret behind it.
  useEffect(() => text.current?.setSelectionRange(0, 0), [waitsForSignature]);

  const { graphic } = signatureFor(sendingAccount(state), opening.mode);
  return (
    <div className={styles.body}>
      <textarea
        ref={text}
        className={styles.text}
        aria-label="Message"
        spellCheck
        autoFocus={firstFocus(opening) === "body"}
        readOnly={!isEditing(state) || waitsForSignature}
        value={message.body}
        onChange={(event) => composition.edit({ body: event.target.value })}
      />
      {graphic && <SignatureImage graphic={graphic} beforeQuotation={message.quoted !== ""} />}
      {message.quoted && (
        <label className={styles.quotation}>
          <span className={styles.caption}>Message cité · conservé à l’envoi</span>
          <textarea
            className={styles.quoted}
            rows={message.quoted.split("\n").length + 1}
            spellCheck={false}
            readOnly={!isEditing(state)}
            value={message.quoted}
            onChange={(event) => composition.edit({ quoted: event.target.value })}
          />
        </label>
      )}
    </div>
  );
}
