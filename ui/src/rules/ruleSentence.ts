import type { Condition, PortableRule, Rule } from "../bridge";
import { ACTION_LABELS, FIELDS, operatorLabel, takesValue } from "./vocabulary";

/** How the ids and paths that a rule holds are shown. */
export interface Names {
  account: (id: string) => string;
  folder: (path: string) => string;
}

function valuePhrase({ field, value }: Condition, names: Names): string {
  if (field === "size") return `${value} Ko`;
  return field === "account" ? names.account(value) : `« ${value} »`;
}

function conditionPhrase(condition: Condition, names: Names): string {
  const test = `${FIELDS[condition.field].label.toLowerCase()} ${operatorLabel(condition.field, condition.operator)}`;
  return takesValue(condition) ? `${test} ${valuePhrase(condition, names)}` : test;
}

function actionPhrase(action: (Rule | PortableRule)["actions"][number], names: Names): string {
  if (action.type !== "moveTo") return ACTION_LABELS[action.type].toLowerCase();
  const { folder } = action;
  return `déplacer vers « ${typeof folder === "string" ? names.folder(folder) : folder.join(" / ")} »`;
}

export function ruleSentence(rule: Rule | PortableRule, names: Names): string {
  const conditions = rule.conditions.map((condition) => conditionPhrase(condition, names));
  const actions = rule.actions.map((action) => actionPhrase(action, names));
  return `SI ${conditions.join(rule.matchMode === "all" ? " ET " : " OU ")} ALORS ${actions.join(", ")}`;
}
