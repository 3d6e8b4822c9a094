import type { MessageSummary } from "../bridge";
import { avatarColour, messageInitials } from "./avatars";
import { parseDate } from "./dates";
import { folderIdOf } from "./folderRow";
import { searchText } from "./searchText";

const UNDATED = new Date(0).toISOString();

/** What a row shows of its sender, the same for each of the sender's messages. */
interface SenderLook {
  readonly initials: string;
  readonly color: string;
  /** The sender's part of a row's `searchable`. */
  readonly searchable: string;
}

// A large inbox has far fewer senders than messages. Bounded, for the odd folder where nearly every sender differs.
const SENDER_LOOKS_KEPT = 4096;
const senderLooks = new Map<string, SenderLook>();

function senderLook(sender: string, address: string): SenderLook {
  // The address's length keeps apart a name and an address that would join into the same text.
  const key = `${address.length}:${address}${sender}`;
  let look = senderLooks.get(key);
  if (!look) {
    if (senderLooks.size >= SENDER_LOOKS_KEPT) senderLooks.clear();
    // Folding each part on its own gives what folding them joined gives: no mark nor case reaches across a space.
    look = {
      initials: messageInitials(sender),
      color: avatarColour(address || sender),
      searchable: searchText(`${sender} ${address}`),
    };
    senderLooks.set(key, look);
  }
  return look;
}

/** One message of a list. Rows never change: a new state of the message is a new row. */
export interface MessageRow {
  /** From the `MessageIdRegistry`. */
  readonly id: number;
  readonly accountId: string;
  readonly folderId: string;
  readonly sender: string;
  readonly senderEmail: string;
  readonly to: readonly string[];
  readonly cc: readonly string[];
  readonly initials: string;
  readonly color: string;
  readonly subject: string;
  /** An ISO text in UTC, so that texts sort as their dates do. */
  readonly receivedAt: string;
  readonly unread: boolean;
  readonly favorite: boolean;
  readonly importance: "manual" | undefined;
  readonly hasAttachments: boolean;
  readonly keywords: readonly string[];
  readonly messageId: string | undefined;
  readonly remoteReference: { readonly mailbox: string; readonly uid: string; readonly uidValidity?: string };
  /** What a search looks in, folded once here so that no keystroke has to. */
  readonly searchable: string;
}

export function messageRow(
  id: number,
  accountId: string,
  path: string,
  uidValidity: number | null,
  summary: MessageSummary,
): MessageRow {
  const sender = summary.fromName || summary.fromAddress || "Expéditeur inconnu";
  const subject = summary.subject || "(Sans objet)";
  const look = senderLook(sender, summary.fromAddress);
  return {
    id,
    accountId,
    folderId: folderIdOf(accountId, path),
    sender,
    senderEmail: summary.fromAddress,
    to: summary.to,
    cc: summary.cc,
    initials: look.initials,
    color: look.color,
    subject,
    receivedAt: parseDate(summary.date)?.toISOString() ?? UNDATED,
    unread: !summary.seen,
    favorite: summary.flagged,
    importance: summary.important ? "manual" : undefined,
    hasAttachments: summary.hasAttachments,
    keywords: summary.keywords,
    messageId: summary.messageId ?? undefined,
    remoteReference: { mailbox: path, uid: String(summary.uid), uidValidity: uidValidity?.toString() },
    searchable: `${look.searchable} ${searchText(subject)}`,
  };
}

/** Whether a row made earlier for this message still stands. The content under a UID never changes; its marks do. */
export function rowIsCurrent(row: MessageRow, summary: MessageSummary): boolean {
  return (
    row.unread !== summary.seen &&
    row.favorite === summary.flagged &&
    (row.importance !== undefined) === summary.important &&
    row.hasAttachments === summary.hasAttachments &&
    row.messageId === (summary.messageId ?? undefined) &&
    row.keywords.length === summary.keywords.length &&
    row.keywords.every((keyword, index) => keyword === summary.keywords[index])
  );
}
