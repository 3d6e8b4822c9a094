import type { RuleManualReport, RulePlan, RulePlanItem } from "../../bridge";

function sum<Item>(items: Item[], count: (item: Item) => number): number {
  return items.reduce((total, item) => total + count(item), 0);
}

export function plannedActions(item: RulePlanItem) {
  return item.rules.flatMap(({ actions }) => actions);
}

export function planTotals(plans: RulePlan[]) {
  const items = plans.flatMap((plan) => plan.items);
  const actions = items.flatMap(plannedActions);
  const counts = new Map<string, number>();
  for (const { label } of actions) counts.set(label, (counts.get(label) ?? 0) + 1);
  return {
    scanned: sum(plans, (plan) => plan.scanned),
    matched: sum(plans, (plan) => plan.matched),
    handled: sum(plans, (plan) => plan.alreadyHandled + plan.alreadyDone),
    executable: items.filter((item) => plannedActions(item).length > 0).length,
    actions: actions.length,
    /** Empty without any action. */
    labelCounts: counts.size > 0 ? `${[...counts].map(([label, count]) => `${label} (${count})`).join(", ")}.` : "",
    blocked: items.flatMap((item) => item.rules.flatMap((rule) => rule.blocked)),
    trashes: actions.some(({ action }) => action.type === "trash"),
  };
}

export type PlanTotals = ReturnType<typeof planTotals>;

export function reportTotals(reports: RuleManualReport[]) {
  return {
    scanned: sum(reports, (report) => report.scanned),
    matched: sum(reports, (report) => report.matched),
    actions: sum(reports, (report) => report.actionsOk),
    errors: sum(reports, (report) => report.actionsFailed || report.errors.length),
    skipped: sum(reports, (report) => report.skipped),
  };
}
