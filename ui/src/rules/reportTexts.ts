import type { RuleHistoryEntry, RuleManualReport } from "../bridge";
import { counted, dayAndClockText, parseDate, plural, readableMailboxName } from "../records";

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

const MOVED_TO = "Déplacé vers ";

/** An action as the history stores it, with the folder of a move named as the folder list names it. */
export function readableActionLabel(label: string): string {
  return label.startsWith(MOVED_TO) ? MOVED_TO + readableMailboxName(label.slice(MOVED_TO.length)) : label;
}

/** What was done to the message, where, and what went wrong. */
export function entryOutcome(entry: RuleHistoryEntry, accountName: string): string {
  const failure = entry.status === "error" && `Échec : ${entry.detail ?? "erreur inconnue"}`;
  const actions = entry.actions.map(readableActionLabel).join(", ");
  return [actions, failure, accountName, entry.trigger === "manual" && "manuel"].filter(Boolean).join(" · ");
}
