import type { AccountConfig, FolderAccess } from "../../bridge";
import type { FolderRow, HistoryPeriod, MessageLists } from "../../records";

export type MailAccount = Pick<AccountConfig, "id" | "displayName" | "email" | "readOnly">;

export interface FolderMeta {
  /** How many messages the server holds. */
  readonly total: number;
  /** How many of them are known here. */
  readonly known: number;
  readonly complete: boolean;
  /** The folder has been read from the server, not only from the cache. */
  readonly network: boolean;
}

export interface HistoryJobState {
  readonly job: string;
  readonly period: HistoryPeriod;
  readonly folderIds: readonly string[];
  /** The position and the label of the folder in progress. */
  readonly index: number;
  readonly folderLabel: string;
  /** The progress inside that folder. */
  readonly done: number;
  readonly total: number;
  /** The messages added so far, over all folders. */
  readonly fetched: number;
  readonly status: "running" | "cancelling" | "cancelled" | "finished" | "failed";
  readonly error?: string;
}

/** All that the window knows of the mail at one moment. The maps are by folder id. */
export interface MailState {
  readonly accounts: readonly MailAccount[];
  /** Account by account, each in the core's order. */
  readonly folders: readonly FolderRow[];
  readonly messages: MessageLists;
  readonly meta: ReadonlyMap<string, FolderMeta>;
  readonly access: ReadonlyMap<string, FolderAccess>;
  readonly loading: boolean;
  /** Why the last load failed. */
  readonly error: string | null;
  /** The folder whose next page is being fetched. */
  readonly loadingMore: string | null;
  readonly history: HistoryJobState | null;
}

export const EMPTY_MAIL_STATE: MailState = {
  accounts: [],
  folders: [],
  messages: new Map(),
  meta: new Map(),
  access: new Map(),
  loading: false,
  error: null,
  loadingMore: null,
  history: null,
};

export function isDownloading(history: HistoryJobState | null): boolean {
  return history?.status === "running" || history?.status === "cancelling";
}
