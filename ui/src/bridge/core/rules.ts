import type { MailFolder } from "./mail";

export type ConditionField = "from" | "to" | "cc" | "subject" | "body" | "date" | "size" | "hasAttachments" | "account";

export type ConditionOperator =
  | "contains"
  | "notContains"
  | "is"
  | "isNot"
  | "startsWith"
  | "endsWith"
  | "isEmpty"
  | "isNotEmpty"
  | "before"
  | "after"
  | "greater"
  | "less";

export interface Condition {
  field: ConditionField;
  operator: ConditionOperator;
  value: string;
}

export type PlainActionType =
  "archive" | "trash" | "markRead" | "markUnread" | "addFlag" | "removeFlag" | "markImportant" | "removeImportant";

export type RuleAction = { type: "moveTo"; folder: string } | { type: PlainActionType };

export type MatchMode = "all" | "any";

export interface Rule {
  id: string;
  name: string;
  enabled: boolean;
  /** Account ids; empty means every account. */
  accounts: string[];
  matchMode: MatchMode;
  conditions: Condition[];
  actions: RuleAction[];
  stopAfter: boolean;
  /** Set by the core when it saves. */
  activeSince?: string | null;
}

export interface RuleRunOutcome {
  scanned: number;
  applied: number;
  failed: number;
  errors: string[];
  blocked: string | null;
}

export interface RuleHistoryEntry {
  at: string;
  runId: string | null;
  accountId: string;
  ruleId: string;
  ruleName: string;
  folder: string;
  uid: number;
  subject: string;
  sender: string;
  actions: string[];
  status: "ok" | "error";
  detail: string | null;
  trigger: "auto" | "manual";
}

export interface RuleManualReport {
  runId: string;
  accountId: string;
  folder: string;
  startedAt: string;
  finishedAt: string;
  /** Null, like `ruleName`, for a run of all active rules. */
  ruleId: string | null;
  ruleName: string | null;
  scanned: number;
  matched: number;
  concerned: number;
  alreadyDone: number;
  alreadyHandled: number;
  blocked: string[];
  rulesApplied: number;
  actionsOk: number;
  actionsFailed: number;
  messagesOk: number;
  messagesFailed: number;
  skipped: number;
  cancelled: boolean;
  errors: string[];
  notes: string[];
}

export interface AccountRulesStatus {
  accountId: string;
  readOnly: boolean;
  activeRules: number;
  auto: {
    checkedAt: string | null;
    lastActivityAt: string | null;
    scanned: number;
    applied: number;
    failed: number;
    lastError: string | null;
  };
  manual: { accountId: string; phase: "scan" | "apply"; done: number; total: number } | null;
}

export type RuleJobPhase = "scanning" | "ready" | "applying" | "done" | "cancelled";

export interface RuleJob {
  jobId: string;
  ruleId: string | null;
  ruleName: string | null;
  phase: RuleJobPhase;
  progress: { done: number; total: number } | null;
  /** Previewed messages with at least one applicable action. */
  executable: number;
  /** Ids of the accounts skipped for being read-only. */
  readOnly: string[];
  errors: string[];
  reports: RuleManualReport[];
}

export interface PlannedRule {
  ruleId: string;
  ruleName: string;
  actions: { action: RuleAction; label: string; targetPath: string | null }[];
  blocked: string[];
}

export interface RulePlanItem {
  uid: number;
  subject: string;
  sender: string;
  date: string;
  rules: PlannedRule[];
}

export interface RulePlan {
  planId: string;
  accountId: string;
  folder: string;
  ruleId: string | null;
  ruleName: string | null;
  scanned: number;
  total: number;
  matched: number;
  items: RulePlanItem[];
  alreadyDone: number;
  alreadyHandled: number;
  errors: string[];
  notes: string[];
}

export interface RulesExportSummary {
  count: number;
  excluded: { name: string; reason: string }[];
  personal: { name: string; addresses: string[] }[];
}

export interface PortableRule {
  name: string;
  matchMode: MatchMode;
  conditions: Condition[];
  /** A portable folder is a list of path segments. */
  actions: ({ type: "moveTo"; folder: string[] } | { type: PlainActionType })[];
  stopAfter: boolean;
}

export interface RulesImportItem {
  index: number;
  name: string;
  error: string | null;
  rule: PortableRule | null;
  duplicate: "identical" | "file" | "sameName" | null;
  duplicateOf: string | null;
  folder: { wanted: string[]; label: string; matchedPath: string | null } | null;
}

export interface RulesImportPreview {
  accountId: string;
  readOnly: boolean;
  items: RulesImportItem[];
  folders: MailFolder[];
  foldersError: string | null;
}

export interface RulesImportSelection {
  index: number;
  createFolder: boolean;
  folder: string | null;
}

export interface RulesImportResult {
  imported: string[];
  foldersCreated: string[];
  errors: string[];
  rules: Rule[];
}
