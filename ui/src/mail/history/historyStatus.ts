import { counted } from "../../records";
import type { HistoryJobState } from "../source/mailState";

function progressText({ folderLabel, folderIds, index, done, total }: HistoryJobState): string {
  const position = folderIds.length > 1 ? ` (${index + 1}/${folderIds.length})` : "";
  return `Historique · ${folderLabel}${position} · ${total > 0 ? `${done} / ${total}` : "analyse…"}`;
}

export function historyText(history: HistoryJobState): string {
  const added = counted(history.fetched, "message", "ajouté");
  switch (history.status) {
    case "running":
      return progressText(history);
    case "cancelling":
      return "Annulation…";
    case "cancelled":
      return `Téléchargement annulé · ${added}. Il reprendra là où il s’est arrêté.`;
    case "failed":
      return `Téléchargement interrompu (${history.error || "erreur"}) · ${added}. Il reprendra là où il s’est arrêté.`;
    case "finished":
      return `Historique téléchargé · ${added}.`;
  }
}

export function historyPercent({ folderIds, index, done, total }: HistoryJobState): number {
  const insideFolder = total > 0 ? done / total : 0;
  return Math.round(((index + insideFolder) / Math.max(1, folderIds.length)) * 100);
}
