import { useState } from "react";
import { ReadOnlyPanel } from "../../accounts";
import { api, errorText, type RuleJob } from "../../bridge";
import { Button, Note, ProgressBar } from "../../kit";
import { useAccounts } from "../../state";
import { ErrorLines } from "../Lines";
import { ButtonRow, Stack } from "../Stack";
import { isBusy, percentage } from "./jobStatus";
import { JobPreview } from "./JobPreview";
import { ReportSummary } from "./ReportSummary";

const LEFT_ASIDE =
  "Cette opération n’a pas été réalisée : rien ne peut être modifié sur le serveur de messagerie de ce compte.";

/** How much of the bar is filled until the total is known. */
const STARTING_PERCENT = 8;

function Progress({ job, onStop }: { job: RuleJob; onStop: () => void }) {
  const label =
    job.phase === "scanning" ? "Analyse de la Réception, sans aucune modification…" : "Application sur le serveur…";
  return (
    <>
      <p role="status">{job.progress?.total ? `${label} ${job.progress.done} / ${job.progress.total}` : label}</p>
      <ProgressBar label={label} percent={percentage(job) ?? STARTING_PERCENT} />
      <Note>Vous pouvez continuer à utiliser Velmor : le traitement se poursuit, et vous le retrouverez ici.</Note>
      <ButtonRow>
        <Button onClick={onStop}>Arrêter</Button>
      </ButtonRow>
    </>
  );
}

/** One job from its scan to its report: key it by the job's id. */
export function JobPanel({ job, className }: { job: RuleJob; className?: string }) {
  const [error, setError] = useState("");
  const leftAside = useAccounts().filter(({ id }) => job.readOnly.includes(id));

  const report = (failure: unknown) => setError(errorText(failure));
  const request = (call: Promise<unknown>) => {
    setError("");
    call.catch(report);
  };
  const restart = () => request(api.rulesJobStart(job.ruleId));
  const dismiss = () => request(api.rulesJobDismiss());
  const hasOutcome = job.phase === "ready" || job.phase === "done";

  return (
    <Stack framed role="region" aria-label="Traitement manuel" className={className}>
      {isBusy(job) && <Progress job={job} onStop={() => request(api.rulesJobCancel())} />}
      {job.phase === "cancelled" && <p>Analyse arrêtée à votre demande : aucun message n’a été modifié.</p>}
      {hasOutcome &&
        leftAside.map((account) => (
          <ReadOnlyPanel key={account.id} account={account} detail={LEFT_ASIDE} onAllowed={restart} />
        ))}
      <ErrorLines texts={[...job.errors, error]} />
      {job.phase === "ready" && (
        <JobPreview
          job={job}
          failed={error !== ""}
          onFailure={report}
          onApply={() => request(api.rulesJobApply(job.jobId))}
          onRestart={restart}
          onDismiss={dismiss}
        />
      )}
      {job.phase === "done" && <ReportSummary reports={job.reports} />}
      {(job.phase === "done" || job.phase === "cancelled") && (
        <ButtonRow>
          <Button onClick={dismiss}>Fermer</Button>
        </ButtonRow>
      )}
    </Stack>
  );
}
