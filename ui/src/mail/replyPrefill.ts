import type { ComposeMode, ComposePrefill } from "../bridge";
import { bareAddress, type MessageRow } from "../records";

export type ReplyMode = Exclude<ComposeMode, "new">;

const REPLY_PREFIXES = /^(?:(?:re|tr|fwd?)\s*:\s*)+/i;

export function replyPrefill(message: MessageRow, mode: ReplyMode, ownAddress: string): ComposePrefill {
  const sender = message.senderEmail || message.sender;
  const taken = new Set(["", ownAddress.toLowerCase(), sender.toLowerCase()]);
  const others = (entries: readonly string[]) =>
    entries.map(bareAddress).filter((address) => !taken.has(address.toLowerCase()) && taken.add(address.toLowerCase()));

  return {
    mode,
    accountId: message.accountId,
    to: mode === "forward" ? [] : [sender, ...(mode === "replyAll" ? others(message.to) : [])],
    cc: mode === "replyAll" ? others(message.cc) : [],
    subject: (mode === "forward" ? "Tr : " : "Re : ") + message.subject.replace(REPLY_PREFIXES, ""),
    original: { folder: message.remoteReference.mailbox, uid: Number(message.remoteReference.uid) },
  };
}
