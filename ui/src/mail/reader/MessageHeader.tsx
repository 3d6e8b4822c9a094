import { ChevronDown } from "lucide-react";
import { Fragment } from "react";
import { Avatar } from "../../kit";
import { type Contact, fullDate, listDate, type MessageRow } from "../../records";
import { useDavData } from "../../state";
import styles from "./MessageHeader.module.css";

function senderText({ sender, senderEmail }: MessageRow, contacts: readonly Contact[]): string {
  if (!senderEmail) return sender;
  const title = contacts.find(({ emails }) => emails.some(({ value }) => value === senderEmail))?.title;
  return `${sender} <${senderEmail}>${title ? ` · ${title}` : ""}`;
}

/** Who wrote to whom and when: one line, which unfolds into all the addresses. */
export function MessageHeader({ message, replyTo }: { message: MessageRow; replyTo: readonly string[] }) {
  const { contacts } = useDavData();
  const fields = [
    ["De", senderText(message, contacts)],
    ["À", message.to.join(", ") || "—"],
    ["Cc", message.cc.join(", ")],
    ["Répondre à", replyTo.join(", ")],
    ["Date", fullDate(message.receivedAt)],
  ].filter(([, value]) => value);

  return (
    <details className={styles.header} data-selectable>
      <summary className={styles.summary}>
        <Avatar initials={message.initials} color={message.color} size={2.5} />
        <span className={styles.people}>
          <strong>{message.sender}</strong>
          <span className={styles.secondary}>{`À : ${message.to[0] ?? "—"}`}</span>
        </span>
        <time className={styles.secondary} dateTime={message.receivedAt}>
          {listDate(message.receivedAt)}
        </time>
        <ChevronDown className={styles.chevron} size="1rem" />
      </summary>
      <dl className={styles.fields}>
        {fields.map(([name, value]) => (
          <Fragment key={name}>
            <dt>{name}</dt>
            <dd>{value}</dd>
          </Fragment>
        ))}
      </dl>
    </details>
  );
}
