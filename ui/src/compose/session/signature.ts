import type { AccountConfig, ComposeMode, GraphicSignature } from "../../bridge";

export const SIGNATURE_MARKER = "-- \n";

const MODE_FLAGS = {
  new: "insertOnNew",
  reply: "insertOnReplies",
  replyAll: "insertOnReplies",
  forward: "insertOnForwards",
} as const;

/** What of the account's signature applies to this kind of message. */
export function signatureFor(
  account: AccountConfig | undefined,
  mode: ComposeMode,
): { text: string; graphic: GraphicSignature | null } {
  const signature = account?.signature;
  return signature?.enabled && signature[MODE_FLAGS[mode]] ? signature : { text: "", graphic: null };
}

function block(text: string): string {
  return SIGNATURE_MARKER + text.trim();
}

export function holdsSignature(body: string, text: string): boolean {
  return text.trim() !== "" && body.includes(block(text));
}

export function addSignature(body: string, text: string): string {
  return !text.trim() || holdsSignature(body, text) ? body : `${body.trimEnd()}\n\n${block(text)}`;
}

/** A signature that the user deleted or rewrote is theirs: the body is then left alone. */
export function replaceSignature(body: string, previous: string, next: string): string {
  if (!previous.trim()) return addSignature(body, next);
  const start = body.indexOf(block(previous));
  if (start < 0) return body;
  const [before, after] = [body.slice(0, start), body.slice(start + block(previous).length)];
  return next.trim() ? before + block(next) + after : before.replace(/\n+$/, "") + after;
}
