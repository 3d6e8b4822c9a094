import type { RuleManualReport } from "../../bridge";
import { Note } from "../../kit";
import { useAccounts } from "../../state";
import { ErrorLines, NoteLines } from "../Lines";
import { outcomeText, skippedText } from "../reportTexts";
import { useNames } from "../useNames";
import { Figures } from "./Figures";
import { reportTotals } from "./totals";

function titleOf(reports: RuleManualReport[], errors: number): string {
  if (reports.some(({ cancelled }) => cancelled)) return "Traitement arrêté à votre demande";
  return errors > 0 ? "Traitement terminé avec des erreurs" : "Traitement terminé";
}

export function ReportSummary({ reports }: { reports: RuleManualReport[] }) {
  const names = useNames();
  const severalAccounts = useAccounts().length > 1;
  const totals = reportTotals(reports);
  return (
    <>
      <h4>{titleOf(reports, totals.errors)}</h4>
      <Figures
        figures={{
          "messages examinés": totals.scanned,
          correspondances: totals.matched,
          "actions réalisées": totals.actions,
          erreurs: totals.errors,
        }}
      />
      {severalAccounts &&
        reports.map((report) => (
          <Note key={report.accountId}>
            {names.account(report.accountId)} : {outcomeText(report)}.
          </Note>
        ))}
      {totals.skipped > 0 && <Note>{skippedText(totals.skipped)}.</Note>}
      <ErrorLines texts={reports.flatMap(({ blocked }) => blocked)} />
      <NoteLines texts={reports.flatMap(({ notes }) => notes)} />
      <ErrorLines texts={reports.flatMap(({ errors }) => errors)} />
    </>
  );
}
