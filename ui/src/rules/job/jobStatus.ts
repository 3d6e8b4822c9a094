import type { RuleJob } from "../../bridge";
import { clamp } from "../../kit";

export function isBusy(job: RuleJob | null): boolean {
  return job?.phase === "scanning" || job?.phase === "applying";
}

export function percentage({ progress }: RuleJob): number | undefined {
  return progress && progress.total > 0 ? clamp(Math.round((progress.done / progress.total) * 100), 0, 100) : undefined;
}

function hasProblems({ errors, readOnly, reports }: RuleJob): boolean {
  const failed = reports.some((report) => report.actionsFailed > 0 || report.errors.length > 0);
  return failed || errors.length > 0 || readOnly.length > 0;
}

/** A word or two for the rail, and the sentence behind them. */
export function jobStatus(job: RuleJob): { label: string; detail: string } {
  const subject = job.ruleName ? `« ${job.ruleName} »` : "les règles actives";
  const percent = percentage(job);
  const progress = percent === undefined ? "…" : ` ${percent} %`;
  switch (job.phase) {
    case "scanning":
      return {
        label: `Analyse${progress}`,
        detail: `Analyse en cours pour ${subject}, sans aucune modification. Afficher le suivi.`,
      };
    case "applying":
      return { label: `Application${progress}`, detail: `Application en cours pour ${subject}. Afficher le suivi.` };
    case "ready":
      return job.executable > 0
        ? {
            label: "À confirmer",
            detail: `Analyse terminée pour ${subject} : rien n’est modifié avant votre confirmation. Afficher le résumé.`,
          }
        : {
            label: hasProblems(job) ? "À vérifier" : "Rien à faire",
            detail: `Analyse terminée pour ${subject}. Afficher le résumé.`,
          };
    case "done":
      return {
        label: hasProblems(job) ? "Erreurs" : "Terminé",
        detail: `Traitement terminé pour ${subject}. Afficher le bilan.`,
      };
    case "cancelled":
      return { label: "Arrêté", detail: `Analyse arrêtée pour ${subject} : rien n’a été modifié.` };
  }
}
