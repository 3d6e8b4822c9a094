import type { api } from "../../bridge";
import type { MailStore } from "./MailStore";
import type { ToastTone } from "../../kit";

export type MailApi = Pick<
  typeof api,
  | "folders"
  | "folderAccess"
  | "folderDetails"
  | "folderCreate"
  | "folderRename"
  | "folderDelete"
  | "messages"
  | "messagesCached"
  | "history"
  | "historyCancel"
  | "message"
  | "openAttachment"
  | "setFlags"
  | "setKeyword"
  | "moveMessages"
  | "rulesRun"
>;

/** What each operation of the mail source works with. */
export interface MailContext {
  readonly api: MailApi;
  readonly store: MailStore;
  /** Shows a toast. */
  readonly notify: (text: string, tone?: ToastTone) => void;
}
