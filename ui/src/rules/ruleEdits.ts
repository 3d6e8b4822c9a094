import type { Condition, ConditionField, Rule, RuleAction } from "../bridge";
import type { FolderRow } from "../records";
import type { RuleSeed } from "../state";
import { FIELDS, takesValue } from "./vocabulary";

export const MAX_NAME_LENGTH = 120;
export const MAX_CONDITIONS = 20;
export const MAX_ACTIONS = 10;

function newRuleId(): string {
  const random = Array.from({ length: 8 }, () => Math.floor(Math.random() * 36).toString(36));
  return `rule-${Date.now().toString(36)}-${random.join("")}`;
}

/** The core refuses a longer name. Cut between characters, never inside one. */
function fitName(name: string, suffix = ""): string {
  return [...name].slice(0, MAX_NAME_LENGTH - suffix.length).join("") + suffix;
}

export function newCondition(field: ConditionField): Condition {
  return { field, operator: FIELDS[field].operators[0], value: "" };
}

export function newAction(type: RuleAction["type"]): RuleAction {
  return type === "moveTo" ? { type, folder: "" } : { type };
}

export function newRule(): Rule {
  return {
    id: newRuleId(),
    name: "",
    enabled: true,
    accounts: [],
    matchMode: "all",
    conditions: [newCondition("from")],
    actions: [newAction("moveTo")],
    stopAfter: false,
  };
}

export function ruleFromMessage({ accountId, sender, senderEmail }: RuleSeed): Rule {
  const address = senderEmail.trim();
  return {
    ...newRule(),
    name: fitName(`Messages de ${sender}`),
    accounts: [accountId],
    conditions: [{ field: "from", operator: address ? "is" : "contains", value: address || sender }],
  };
}

export function defaultName({ conditions: [first] }: Rule): string {
  if (!first) return "Nouvelle règle";
  const { label } = FIELDS[first.field];
  return takesValue(first) && first.value ? fitName(`${label} : ${first.value}`) : label;
}

export function concerns(rule: Rule, accountId: string): boolean {
  return rule.accounts.length === 0 || rule.accounts.includes(accountId);
}

/** The folders that the rule may file into, one for each path. */
export function offeredFolders(rule: Rule, folders: readonly FolderRow[]): FolderRow[] {
  const offered = new Map<string, FolderRow>();
  for (const folder of folders) {
    const usable = concerns(rule, folder.accountId) && folder.selectable && folder.path && folder.role !== "inbox";
    if (usable && !offered.has(folder.path)) offered.set(folder.path, folder);
  }
  return [...offered.values()];
}

/**
 * The rows that a move of the rule names and that only gather folders, on every account it concerns that has no
 * folder of that path: no rule can file mail there.
 */
export function gatheringDestinations(rule: Rule, folders: readonly FolderRow[]): ReadonlyMap<string, FolderRow> {
  const offered = new Set(offeredFolders(rule, folders).map(({ path }) => path));
  const named = new Set(rule.actions.flatMap((action) => (action.type === "moveTo" ? [action.folder] : [])));
  const gathering = new Map<string, FolderRow>();
  for (const folder of folders) {
    const only = folder.unlisted && named.has(folder.path) && !offered.has(folder.path);
    if (only && concerns(rule, folder.accountId) && !gathering.has(folder.path)) gathering.set(folder.path, folder);
  }
  return gathering;
}

export function gatheringRefusal({ label }: FolderRow): string {
  return `« ${label} » regroupe des dossiers sans en être un sur le serveur : une règle ne peut pas y classer de messages.`;
}

/** A change of the list. It names its rule by id, since earlier changes may still be on their way. */
export type ListChange = (rules: Rule[]) => Rule[];

export function putRule(edited: Rule): ListChange {
  const rule = { ...edited, name: edited.name.trim() || defaultName(edited) };
  return (rules) =>
    rules.some(({ id }) => id === rule.id)
      ? rules.map((each) => (each.id === rule.id ? rule : each))
      : [...rules, rule];
}

export function enableRule(id: string, enabled: boolean): ListChange {
  return (rules) => rules.map((rule) => (rule.id === id ? { ...rule, enabled } : rule));
}

export function duplicateRule(id: string): ListChange {
  const copyOf = (rule: Rule): Rule => ({
    ...rule,
    id: newRuleId(),
    name: fitName(rule.name, " (copie)"),
    enabled: false,
    activeSince: null,
  });
  return (rules) => rules.flatMap((rule) => (rule.id === id ? [rule, copyOf(rule)] : rule));
}

export function removeRule(id: string): ListChange {
  return (rules) => rules.filter((rule) => rule.id !== id);
}

export function moveRule(id: string, step: -1 | 1): ListChange {
  return (rules) => {
    const from = rules.findIndex((rule) => rule.id === id);
    const rule = rules[from];
    return rule ? rules.toSpliced(from, 1).toSpliced(Math.max(from + step, 0), 0, rule) : rules;
  };
}
