import type { RuleHistoryEntry, RuleManualReport } from "../bridge";
import { counted, dayAndClockText, parseDate, plural } from "../records";

export function momentText(time: string): string {
  const date = parseDate(time);
  return date ? dayAndClockText(date) : time;
}

export function outcomeText({ actionsOk, actionsFailed }: RuleManualReport): string {
  return `${counted(actionsOk, "action", "réussie")}, ${counted(actionsFailed, "erreur")}`;
}

export function skippedText(count: number): string {
  return `${counted(count, "message")} non traité${plural(count)}`;
}

export function countsSentence(report: RuleManualReport): string {
  const counts = [
    counted(report.scanned, "message", "examiné"),
    counted(report.matched, "correspondance"),
    counted(report.actionsOk, "action", "réalisée"),
    `${counted(report.actionsFailed, "action")} en erreur`,
  ];
  if (report.skipped > 0) counts.push(skippedText(report.skipped));
  return `${counts.join(", ")}${report.cancelled ? " · arrêté à votre demande" : ""}.`;
}

/** What was done to the message, where, and what went wrong. */
export function entryOutcome(entry: RuleHistoryEntry, accountName: string): string {
  const failure = entry.status === "error" && `Échec : ${entry.detail ?? "erreur inconnue"}`;
  return [entry.actions.join(", "), failure, accountName, entry.trigger === "manual" && "manuel"]
    .filter(Boolean)
    .join(" · ");
}
