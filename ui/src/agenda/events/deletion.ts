import type { EventOccurrence } from "../../bridge";
import { counted } from "../../records";
import type { DeletionOutcome } from "../../state";

/** One occurrence of each resource: those of a series are deleted together. */
export function distinctResources(events: readonly EventOccurrence[]): EventOccurrence[] {
  return [...new Map(events.map((event) => [`${event.calendarId} ${event.resourceId}`, event])).values()];
}

export function deletionReport(confirmed: readonly EventOccurrence[], { deleted, errors }: DeletionOutcome): string {
  if (errors.length > 0) return `${counted(deleted, "supprimé")}, ${errors.length} en échec : ${errors[0]}`;
  if (confirmed.length === 1) return `« ${confirmed[0]?.title} » supprimé.`;
  return `${counted(deleted, "événement", "supprimé")}.`;
}
