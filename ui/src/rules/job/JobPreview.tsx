import { useEffect, useEffectEvent, useMemo, useState } from "react";
import { api, type RuleJob, type RulePlan } from "../../bridge";
import { Button, ConfirmDialog, Disclosure } from "../../kit";
import { counted } from "../../records";
import { ErrorLines, NoteLines } from "../Lines";
import { ButtonRow } from "../Stack";
import { ConcernedMessages } from "./ConcernedMessages";
import { Figures } from "./Figures";
import { type PlanTotals, planTotals } from "./totals";

function PlanSummary({ plans, totals }: { plans: RulePlan[]; totals: PlanTotals }) {
  const isUpToDate = totals.matched > 0 && totals.executable === 0 && totals.blocked.length === 0;
  return (
    <>
      <Figures
        figures={{
          "messages examinés": totals.scanned,
          correspondances: totals.matched,
          "actions à réaliser": totals.actions,
          "déjà traités, laissés tels quels": totals.handled,
        }}
      />
      {totals.labelCounts && <p>{totals.labelCounts}</p>}
      <ErrorLines texts={totals.blocked} />
      <NoteLines texts={plans.flatMap(({ notes, errors }) => [...notes, ...errors])} />
      {totals.matched === 0 && <p>Aucun message de la Réception ne remplit ces conditions.</p>}
      {isUpToDate && <p>Tout est déjà à jour : il n’y a rien à faire.</p>}
      {plans.some(({ items }) => items.length > 0) && (
        <Disclosure summary="Voir les messages concernés">
          <ConcernedMessages plans={plans} />
        </Disclosure>
      )}
    </>
  );
}

interface JobPreviewProps {
  job: RuleJob;
  /** The panel shows a failure of its own. */
  failed: boolean;
  onFailure: (failure: unknown) => void;
  onApply: () => void;
  onRestart: () => void;
  onDismiss: () => void;
}

/** What a job that has finished its scan would do, and the choice to do it. */
export function JobPreview({ job, failed, onFailure, onApply, onRestart, onDismiss }: JobPreviewProps) {
  const [plans, setPlans] = useState<RulePlan[] | null>(null);
  const [confirming, setConfirming] = useState(false);
  const totals = useMemo(() => planTotals(plans ?? []), [plans]);
  const report = useEffectEvent(onFailure);
  useEffect(() => void api.rulesJobPlans().then(setPlans, (failure) => report(failure)), []);

  const concernsNobody = plans?.length === 0 && job.readOnly.length === 0 && job.errors.length === 0 && !failed;
  const apply = () => {
    setConfirming(false);
    onApply();
  };

  return (
    <>
      {concernsNobody && <p>Aucun compte n’est concerné : activez une règle ou ajoutez un compte.</p>}
      {plans && plans.length > 0 && <PlanSummary plans={plans} totals={totals} />}
      <ButtonRow>
        {totals.executable > 0 && (
          <Button variant="primary" onClick={totals.trashes ? () => setConfirming(true) : apply}>
            Appliquer à {counted(totals.executable, "message")}
          </Button>
        )}
        {failed && <Button onClick={onRestart}>Relancer l’analyse</Button>}
        <Button onClick={onDismiss}>{totals.executable > 0 ? "Annuler" : "Fermer"}</Button>
      </ButtonRow>
      {confirming && (
        <ConfirmDialog
          title="Mettre des messages à la corbeille ?"
          confirmLabel="Confirmer"
          onConfirm={apply}
          onCancel={() => setConfirming(false)}
        >
          <p>{totals.labelCounts}</p>
          <p>
            Les modifications sont effectuées sur le serveur. Aucun message n’est supprimé définitivement : ils restent
            récupérables dans la Corbeille.
          </p>
        </ConfirmDialog>
      )}
    </>
  );
}
