import type {
  AttachmentInfo,
  AttachmentPayload,
  DraftAttachmentRef,
  DraftDocument,
  OriginalMessage,
  OutgoingMessage,
} from "../../bridge";
import { expandRecipients } from "../recipients/groups";
import { byField, commit, FIELDS } from "../recipients/lines";
import { holdsSignature, signatureFor } from "./signature";
import { type ComposeState, type Message, sendingAccount } from "./state";

// The window's state in the two forms that the core takes: a draft to store, and a message to send.

/** The account is named only when it is not the sending one. */
function originalReference({ opening, message }: ComposeState): OriginalMessage | undefined {
  if (!opening.original) return undefined;
  const { accountId, ...place } = opening.original;
  return accountId === message.accountId ? place : opening.original;
}

function inReplyTo({ opening, source }: ComposeState): string | undefined {
  return source?.messageId ?? opening.restored?.inReplyTo ?? undefined;
}

function references({ opening, source }: ComposeState): string[] {
  if (opening.mode === "forward") return [];
  if (!source) return opening.restored?.references ?? [];
  return source.messageId ? [...source.references, source.messageId] : source.references;
}

/** The files of the original that a forward can take along. */
export function originalFiles({ opening, source }: ComposeState): AttachmentInfo[] {
  return opening.mode === "forward" ? (source?.attachments ?? []) : [];
}

export function forwardedFiles(state: ComposeState): AttachmentInfo[] {
  return state.message.includeOriginalFiles ? originalFiles(state) : [];
}

export function draftDocument(state: ComposeState, attachments: DraftAttachmentRef[]): DraftDocument {
  const { recipients, files: _files, ...written } = state.message;
  return {
    id: state.opening.draftId,
    mode: state.opening.mode,
    original: originalReference(state) ?? null,
    inReplyTo: inReplyTo(state) ?? null,
    references: references(state),
    ...byField((field) => commit(recipients[field]).addresses),
    groups: FIELDS.flatMap((field) => recipients[field].groups),
    ...written,
    includeSignature: holdsSignature(written.body, written.signatureText),
    signatureEdited: true,
    attachments,
  };
}

function outgoingText({ body, quoted }: Message): string {
  const text = body.replace(/^([ \t]*\n)+/, "").trimEnd();
  return quoted.trim() ? `${text}\n\n${quoted.trimStart()}` : text;
}

export function outgoingMessage(state: ComposeState, attachments: AttachmentPayload[]): OutgoingMessage {
  const { message, opening } = state;
  const { graphic } = signatureFor(sendingAccount(state), opening.mode);
  return {
    sendId: state.sendId,
    ...expandRecipients(message.recipients),
    subject: message.subject,
    text: outgoingText(message),
    signatureImage: graphic && {
      mimeType: graphic.mimeType,
      data: graphic.data,
      width: graphic.width,
      height: graphic.height,
    },
    inReplyTo: opening.mode === "forward" ? undefined : inReplyTo(state),
    references: references(state),
    attachments,
    forward: forwardedFiles(state).length > 0 ? originalReference(state) : undefined,
  };
}
