export type FolderRole = "inbox" | "drafts" | "sent" | "archive" | "junk" | "trash" | "all" | "flagged";

export interface MailFolder {
  /** The mailbox name as the server sends it. */
  path: string;
  label: string;
  role: FolderRole | null;
  delimiter: string | null;
  selectable: boolean;
  depth: number;
  /** Present, and true, for a row that only gathers folders: a level that the server did not list, or a heading. */
  unlisted?: boolean;
}

export interface FolderAccess {
  readOnly: boolean;
  supportsMove: boolean;
  uidplus: boolean;
  /** Whether $Important can be stored. */
  keywords: boolean;
  customKeywords: boolean;
}

export interface FolderDetails {
  path: string;
  label: string;
  messages: number;
  subfolders: string[];
  /** Names of the rules that move mail into the folder. */
  rules: string[];
  /** Why the folder cannot be deleted. */
  blocked: string | null;
}

export interface FolderChangeResult {
  /** Null after a deletion. */
  path: string | null;
  folders: MailFolder[];
  rulesUpdated: number;
  warning: string | null;
}

export interface MessageSummary {
  uid: number;
  subject: string;
  fromName: string;
  fromAddress: string;
  to: string[];
  cc: string[];
  /** RFC 3339, or empty. */
  date: string;
  seen: boolean;
  flagged: boolean;
  answered: boolean;
  size: number;
  hasAttachments: boolean;
  important: boolean;
  keywords: string[];
  messageId: string | null;
}

export interface CachedFolderView {
  uidValidity: number | null;
  total: number;
  /** Every cached message of the folder, newest first. */
  messages: MessageSummary[];
  known: number;
  complete: boolean;
}

export interface HistoryProgress {
  folder: string;
  done: number;
  total: number;
  known: number;
  present: number;
}

export interface HistoryOutcome {
  fetched: number;
  remaining: number;
  cancelled: boolean;
  known: number;
  present: number;
}

export type MailFlag = "seen" | "flagged" | "important";

export type MoveTarget = { path: string } | { role: "archive" | "trash" | "junk" };

/** What a folder holds once messages have left it, as its list counts. */
export interface SourceCounts {
  total: number;
  known: number;
  complete: boolean;
}

export interface MoveOutcome {
  moved: number[];
  missing: number[];
  failed: number[];
  error: string | null;
  /** The moved messages stay in the source folder until the server's next purge. */
  pendingExpunge: boolean;
  targetPath: string;
  targetLabel: string;
  /** Null when the core could not tell. */
  source: SourceCounts | null;
}

export interface AttachmentInfo {
  index: number;
  name: string;
  mimeType: string;
  size: number;
}

export interface MessageView {
  uid: number;
  subject: string;
  fromName: string;
  fromAddress: string;
  to: string[];
  cc: string[];
  date: string;
  seen: boolean;
  flagged: boolean;
  /** A whole sanitised document. */
  html: string | null;
  text: string | null;
  attachments: AttachmentInfo[];
  blockedRemoteImages: number;
  remoteImagesLoaded: number;
  preview: string;
  messageId: string | null;
  references: string[];
  replyTo: string[];
  /** Whether `html` holds only the start of the message. */
  truncated: boolean;
}

export interface OpenedAttachment {
  fileName: string;
  /** False when the file was only shown in its folder. */
  opened: boolean;
}
