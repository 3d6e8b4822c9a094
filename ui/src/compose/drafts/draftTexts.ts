import type { AccountConfig, DraftSummary } from "../../bridge";
import { counted, dayAndClockText, parseDate } from "../../records";
import { MODE_NAMES } from "../session/opening";

export function draftsSentence(drafts: readonly DraftSummary[]): string {
  const recovered = drafts.filter((draft) => draft.recovered).length;
  const aside = recovered > 0 ? ` (${counted(recovered, "récupéré")} après une fermeture imprévue)` : "";
  return `${counted(drafts.length, "brouillon", "enregistré")} sur cet ordinateur${aside}.`;
}

/** The line under a draft's subject. */
export function draftDetails(draft: DraftSummary, accounts: readonly AccountConfig[]): string {
  const recipients = [...draft.toGroups.map((name) => `groupe « ${name} »`), ...draft.to].join(", ");
  const updated = parseDate(draft.updatedAt);
  return [
    MODE_NAMES[draft.mode],
    recipients && `À : ${recipients}`,
    accounts.find(({ id }) => id === draft.accountId)?.displayName ?? draft.accountId,
    updated && dayAndClockText(updated),
    draft.recovered && "récupéré",
  ]
    .filter(Boolean)
    .join(" · ");
}
