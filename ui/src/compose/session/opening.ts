import {
  api,
  attachmentFile,
  type ComposeMode,
  type ComposePrefill,
  type DraftAttachmentRef,
  type DraftDocument,
  type DraftGroup,
  type OriginalMessage,
  type RecipientField,
} from "../../bridge";
import { byField, type Recipients } from "../recipients/lines";
import { addSignature, SIGNATURE_MARKER } from "./signature";
import type { Opening } from "./state";

export const MODE_NAMES: Record<ComposeMode, string> = {
  new: "Nouveau message",
  reply: "Réponse",
  replyAll: "Réponse à tous",
  forward: "Transfert",
};

// A prefill is read from the window's address and a draft from a file: neither is known to have its declared shape.
const knownMode = (mode: ComposeMode) => (Object.hasOwn(MODE_NAMES, mode) ? mode : "new");
const textOf = (value: unknown) => (typeof value === "string" ? value : "");
const listOf = <Item>(value: Item[] | undefined) => (Array.isArray(value) ? value : []);

function recipientsOf(source: Partial<Record<RecipientField, string[]>> & { groups?: DraftGroup[] }): Recipients {
  return byField((field) => ({
    addresses: [...new Set(listOf(source[field]).map(textOf))].filter(Boolean),
    groups: listOf(source.groups).filter((group) => group.field === field),
    typed: "",
  }));
}

function locate(original: OriginalMessage | null | undefined, ownAccountId: string): Opening["original"] {
  const accountId = original?.accountId ?? ownAccountId;
  return original && accountId ? { folder: original.folder, uid: original.uid, accountId } : undefined;
}

export function newOpening(prefill: ComposePrefill): Opening {
  const accountId = textOf(prefill.accountId);
  return {
    mode: knownMode(prefill.mode),
    draftId: crypto.randomUUID(),
    original: locate(prefill.original, accountId),
    recovered: false,
    storedFiles: new Map(),
    message: {
      accountId,
      recipients: recipientsOf({ to: prefill.to, cc: prefill.cc, groups: prefill.groups }),
      subject: textOf(prefill.subject),
      body: "",
      quoted: "",
      signatureText: "",
      files: [],
      includeOriginalFiles: true,
    },
  };
}

function restoredBody({ body, includeSignature, signatureText }: DraftDocument): string {
  return includeSignature && !body.includes(SIGNATURE_MARKER) ? addSignature(body, signatureText) : body;
}

async function readAttachment(draftId: string, stored: DraftAttachmentRef): Promise<[File, DraftAttachmentRef]> {
  return [attachmentFile(stored.name, stored.mimeType, await api.draftAttachmentGet(draftId, stored.id)), stored];
}

/** Claims the stored draft for this window, and reads it with its files. */
export async function restoredOpening(draftId: string): Promise<Opening> {
  const { document, recovered } = await api.draftLoad(draftId);
  const storedFiles = new Map(await Promise.all(document.attachments.map((file) => readAttachment(draftId, file))));
  return {
    mode: knownMode(document.mode),
    draftId,
    original: locate(document.original, document.accountId),
    restored: document,
    recovered,
    storedFiles,
    message: {
      accountId: document.accountId,
      recipients: recipientsOf(document),
      subject: document.subject,
      body: restoredBody(document),
      quoted: document.quoted,
      signatureText: document.signatureText,
      files: [...storedFiles.keys()],
      includeOriginalFiles: document.includeOriginalFiles,
    },
  };
}

/** Where the user will want to type first. */
export function firstFocus({ mode, message }: Opening): "to" | "subject" | "body" {
  if (mode === "reply" || mode === "replyAll") return "body";
  return mode === "new" && message.recipients.to.groups.length > 0 ? "subject" : "to";
}
