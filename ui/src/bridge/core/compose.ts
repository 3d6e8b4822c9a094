export type ComposeMode = "new" | "reply" | "replyAll" | "forward";

export type RecipientField = "to" | "cc" | "bcc";

/** The message answered or forwarded. Without `accountId` it lies in the sending account. */
export interface OriginalMessage {
  folder: string;
  uid: number;
  accountId?: string | null;
}

export interface GroupMember {
  email: string;
  name: string;
}

export interface DraftGroup {
  field: RecipientField;
  groupId: string;
  accountId?: string | null;
  name: string;
  members: GroupMember[];
  /** Lower-cased addresses of the members left out of this message. */
  excluded: string[];
}

export interface DraftAttachmentRef {
  id: string;
  name: string;
  mimeType: string;
  size: number;
}

export interface DraftDocument {
  id: string;
  accountId: string;
  mode: ComposeMode;
  original: OriginalMessage | null;
  inReplyTo: string | null;
  references: string[];
  to: string[];
  cc: string[];
  bcc: string[];
  groups: DraftGroup[];
  subject: string;
  body: string;
  quoted: string;
  signatureText: string;
  includeSignature: boolean;
  signatureEdited: boolean;
  includeOriginalFiles: boolean;
  attachments: DraftAttachmentRef[];
  /** Set by the core when it saves. */
  updatedAt?: string | null;
}

export type DraftSaveKind = "auto" | "manual";

export interface LoadedDraft {
  document: DraftDocument;
  /** The document came from the automatic save. */
  recovered: boolean;
}

export interface DraftSummary {
  id: string;
  accountId: string;
  mode: ComposeMode;
  subject: string;
  to: string[];
  toGroups: string[];
  updatedAt: string | null;
  attachments: number;
  recovered: boolean;
}

export interface AttachmentPayload {
  name: string;
  mimeType: string;
  /** Base64. */
  data: string;
}

export interface OutgoingMessage {
  sendId: string;
  to: string[];
  cc: string[];
  bcc: string[];
  subject: string;
  text: string;
  signatureImage: { mimeType: string; data: string; width: number; height: number } | null;
  inReplyTo?: string;
  references: string[];
  attachments: AttachmentPayload[];
  forward?: OriginalMessage;
}

export interface SendOutcome {
  messageId: string;
  copy: { status: "saved" | "failed" | "skipped"; detail: string };
}
