export type SecurityMode = "tls" | "starttls";

export interface ImapSettings {
  host: string;
  port: number;
  security: SecurityMode;
  username: string;
}

export interface SmtpSettings extends ImapSettings {
  authenticate: boolean;
  sameCredentials: boolean;
}

export interface DavSettings {
  enabled: boolean;
  baseUrl: string;
}

export interface GraphicSignature {
  fileName: string;
  mimeType: string;
  /** Base64, without a data-URL prefix. */
  data: string;
  /** Display size, in CSS pixels. */
  width: number;
  height: number;
  pixelWidth: number;
  pixelHeight: number;
}

export interface SignatureConfig {
  enabled: boolean;
  text: string;
  insertOnNew: boolean;
  insertOnReplies: boolean;
  insertOnForwards: boolean;
  graphic: GraphicSignature | null;
}

export interface NewAccount {
  displayName: string;
  email: string;
  imap: ImapSettings;
  readOnly: boolean;
  /** Null when the account cannot send. */
  smtp: SmtpSettings | null;
  signature: SignatureConfig;
  caldav: DavSettings;
  carddav: DavSettings;
}

export interface AccountConfig extends NewAccount {
  id: string;
}

export interface SmtpTestResult {
  authentication: string | null;
  maximumSize: number | null;
  starttls: boolean;
}

export type WatchMode = "auto" | "every5" | "every15" | "manual";

export interface WatchStatus {
  accountId: string;
  method: "connecting" | "manual" | "idle" | "poll" | "error";
  intervalSeconds: number | null;
  idleSupported: boolean | null;
  lastError: string | null;
  lastChange: string | null;
}
