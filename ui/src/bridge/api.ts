import { callCommand } from "./commands";
import type {
  AccountConfig,
  ImapSettings,
  NewAccount,
  SmtpSettings,
  SmtpTestResult,
  WatchMode,
  WatchStatus,
} from "./core/accounts";
import type {
  AttachmentPayload,
  DraftAttachmentRef,
  DraftDocument,
  DraftSaveKind,
  DraftSummary,
  LoadedDraft,
  OutgoingMessage,
  SendOutcome,
} from "./core/compose";
import type { ContactsResult, DavContactWrite, DavEventWrite, DavSnapshot } from "./core/dav";
import type {
  CachedFolderView,
  FolderAccess,
  FolderChangeResult,
  FolderDetails,
  HistoryOutcome,
  HistoryProgress,
  MailFlag,
  MailFolder,
  MessageView,
  MoveOutcome,
  MoveTarget,
  OpenedAttachment,
} from "./core/mail";
import type {
  AccountRulesStatus,
  Rule,
  RuleHistoryEntry,
  RuleJob,
  RuleManualReport,
  RulePlan,
  RuleRunOutcome,
  RulesExportSummary,
  RulesImportPreview,
  RulesImportResult,
  RulesImportSelection,
} from "./core/rules";
import { isNativeHost, nativeHost } from "./host";

type Password = string | null;

/** The commands of the core, as the views call them. */
export const api = {
  available: isNativeHost,

  // Accounts. An empty password travels as null, which stands for the stored one.
  accounts: () => callCommand<AccountConfig[]>("accounts_list"),
  addAccount: (account: NewAccount, password: string, smtpPassword?: Password) =>
    callCommand<AccountConfig>("account_add", { account, password, smtpPassword: smtpPassword || null }),
  updateAccount: (accountId: string, account: NewAccount, password: Password, smtpPassword: Password) =>
    callCommand<AccountConfig>("account_update", {
      accountId,
      account,
      password: password || null,
      smtpPassword: smtpPassword || null,
    }),
  testImap: (accountId: string | null, imap: ImapSettings, password: Password) =>
    callCommand("account_test_imap", { accountId, imap, password: password || null }),
  testSmtp: (accountId: string | null, smtp: SmtpSettings, imapUsername: string, password: Password) =>
    callCommand<SmtpTestResult>("account_test_smtp", { accountId, smtp, imapUsername, password: password || null }),
  setReadOnly: (accountId: string, readOnly: boolean) =>
    callCommand<AccountConfig>("account_set_read_only", { accountId, readOnly }),
  removeAccount: (accountId: string) => callCommand<boolean>("account_remove", { accountId }),
  watchConfigure: (mode: WatchMode) => callCommand("mail_watch_configure", { mode }),
  watchRestart: () => callCommand("mail_watch_restart"),
  watchStatus: () => callCommand<WatchStatus[]>("mail_watch_status"),

  // Folders.
  folders: (accountId: string) => callCommand<MailFolder[]>("mail_folders", { accountId }),
  folderAccess: (accountId: string, folder: string) =>
    callCommand<FolderAccess>("mail_folder_access", { accountId, folder }),
  folderDetails: (accountId: string, path: string) => callCommand<FolderDetails>("folder_details", { accountId, path }),
  folderCreate: (accountId: string, parent: string | null, name: string) =>
    callCommand<FolderChangeResult>("folder_create", { accountId, parent, name }),
  folderRename: (accountId: string, path: string, name: string) =>
    callCommand<FolderChangeResult>("folder_rename", { accountId, path, name }),
  folderDelete: (accountId: string, path: string, confirmedMessages: number) =>
    callCommand<FolderChangeResult>("folder_delete", { accountId, path, confirmedMessages }),

  // Messages.
  messages: (accountId: string, folder: string, limit = 150) =>
    callCommand<CachedFolderView>("mail_messages", { accountId, folder, limit }),
  messagesCached: (accountId: string, folder: string) =>
    callCommand<CachedFolderView | null>("mail_cached", { accountId, folder }),
  history: (
    accountId: string,
    folder: string,
    since: string | null,
    job: string,
    onProgress: (progress: HistoryProgress) => void,
  ) =>
    callCommand<HistoryOutcome>("mail_history", {
      accountId,
      folder,
      since,
      job,
      onProgress: nativeHost()?.channel((progress) => onProgress(progress as HistoryProgress)),
    }),
  historyCancel: (job: string) => callCommand("mail_history_cancel", { job }),
  message: (accountId: string, folder: string, uid: number, remoteImages = false) =>
    callCommand<MessageView>("mail_message", { accountId, folder, uid, remoteImages }),
  openAttachment: (accountId: string, folder: string, uid: number, index: number) =>
    callCommand<OpenedAttachment>("mail_open_attachment", { accountId, folder, uid, index }),
  setFlag: (accountId: string, folder: string, uid: number, flag: MailFlag, value: boolean) =>
    callCommand("mail_set_flag", { accountId, folder, uid, flag, value }),
  setFlags: (accountId: string, folder: string, uids: number[], flag: MailFlag, value: boolean) =>
    callCommand("mail_set_flags", { accountId, folder, uids, flag, value }),
  setKeyword: (accountId: string, folder: string, uids: number[], keyword: string, value: boolean) =>
    callCommand("mail_set_keyword", { accountId, folder, uids, keyword, value }),
  moveMessages: (accountId: string, folder: string, uids: number[], target: MoveTarget) =>
    callCommand<MoveOutcome>("mail_move", { accountId, folder, uids, target }),

  // Drafts and sending.
  draftsList: () => callCommand<DraftSummary[]>("drafts_list"),
  draftLoad: (draftId: string) => callCommand<LoadedDraft>("draft_load", { draftId }),
  draftSave: (draft: DraftDocument, kind: DraftSaveKind) =>
    callCommand<{ savedAt: string }>("draft_save", { draft, kind }),
  draftDiscard: (draftId: string) => callCommand("draft_discard", { draftId }),
  draftDelete: (draftId: string) => callCommand("draft_delete", { draftId }),
  draftAttachmentPut: (draftId: string, attachment: AttachmentPayload) =>
    callCommand<DraftAttachmentRef>("draft_attachment_put", { draftId, ...attachment }),
  draftAttachmentGet: (draftId: string, attachmentId: string) =>
    callCommand<string>("draft_attachment_get", { draftId, attachmentId }),
  send: (accountId: string, message: OutgoingMessage) => callCommand<SendOutcome>("mail_send", { accountId, message }),
  quitCancel: () => callCommand("app_quit_cancel"),

  // Rules. A null rule id, or list of ids, stands for all of them.
  rulesList: () => callCommand<Rule[]>("rules_list"),
  rulesSave: (rules: Rule[]) => callCommand<Rule[]>("rules_save", { rules }),
  rulesRun: (accountId: string) => callCommand<RuleRunOutcome>("rules_run", { accountId }),
  rulesRuns: () => callCommand<RuleManualReport[]>("rules_runs"),
  rulesStatus: () => callCommand<AccountRulesStatus[]>("rules_status"),
  rulesHistory: () => callCommand<RuleHistoryEntry[]>("rules_history"),
  rulesHistoryClear: () => callCommand("rules_history_clear"),
  rulesJobStart: (ruleId: string | null) => callCommand<RuleJob>("rules_job_start", { ruleId }),
  rulesJobStatus: () => callCommand<RuleJob | null>("rules_job_status"),
  rulesJobPlans: () => callCommand<RulePlan[]>("rules_job_plans"),
  rulesJobApply: (jobId: string) => callCommand("rules_job_apply", { jobId }),
  rulesJobCancel: () => callCommand("rules_job_cancel"),
  rulesJobDismiss: () => callCommand("rules_job_dismiss"),
  rulesExportPrepare: (ruleIds: string[] | null) =>
    callCommand<RulesExportSummary>("rules_export_prepare", { ruleIds }),
  rulesExportSave: (ruleIds: string[] | null, excludePersonal: boolean) =>
    callCommand<string | null>("rules_export_save", { ruleIds, excludePersonal }),
  rulesImportPreview: (content: string, accountId: string) =>
    callCommand<RulesImportPreview>("rules_import_preview", { content, accountId }),
  rulesImportCommit: (content: string, accountId: string, selections: RulesImportSelection[]) =>
    callCommand<RulesImportResult>("rules_import_commit", { content, accountId, selections }),

  // Calendars and contacts. `start` and `end` are ISO date-times.
  davCached: (accountId: string, start: string, end: string) =>
    callCommand<DavSnapshot>("dav_cached", { accountId, start, end }),
  davSync: (accountId: string, start: string, end: string, syncCalendars: boolean, syncContacts: boolean) =>
    callCommand<DavSnapshot>("dav_sync", { accountId, start, end, syncCalendars, syncContacts }),
  davSaveEvent: (accountId: string, event: DavEventWrite) => callCommand("dav_event_save", { accountId, event }),
  davDeleteEvent: (accountId: string, calendarId: string, resourceId: string, etag: string) =>
    callCommand("dav_event_delete", { accountId, calendarId, resourceId, etag }),
  davSaveContact: (accountId: string, contact: DavContactWrite) =>
    callCommand("dav_contact_save", { accountId, contact }),
  davDeleteContact: (accountId: string, addressBookId: string, resourceId: string, etag: string) =>
    callCommand("dav_contact_delete", { accountId, addressBookId, resourceId, etag }),
  contactsLocal: (accountId: string) => callCommand<ContactsResult>("contacts_local", { accountId }),
  contactsRefresh: (accountId: string) => callCommand<ContactsResult>("contacts_refresh", { accountId }),
};
