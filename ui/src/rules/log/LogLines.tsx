import type { RuleHistoryEntry, RuleManualReport } from "../../bridge";
import { classes, Disclosure, Note } from "../../kit";
import { ErrorLines, NoteLines } from "../Lines";
import { countsSentence, entryOutcome, momentText, outcomeText } from "../reportTexts";
import { useNames } from "../useNames";
import styles from "./LogLines.module.css";

export function ReportLine({ report }: { report: RuleManualReport }) {
  const names = useNames();
  const summary = (
    <>
      <time className={styles.time}>{momentText(report.startedAt)}</time>
      <span className={styles.text}>
        {report.ruleName ?? "Toutes les règles"} · {names.account(report.accountId)}
      </span>
      <span className={styles.outcome}>
        {outcomeText(report)}
        {report.cancelled && " (arrêté)"}
      </span>
    </>
  );
  return (
    <div role="listitem" className={styles.line} data-status={report.actionsFailed > 0 ? "error" : "ok"}>
      <Disclosure summary={summary}>
        <Note>{countsSentence(report)}</Note>
        <ErrorLines texts={[...report.blocked, ...report.errors]} />
        <NoteLines texts={report.notes} />
      </Disclosure>
    </div>
  );
}

export function HistoryLine({ entry }: { entry: RuleHistoryEntry }) {
  const names = useNames();
  return (
    <div role="listitem" className={classes(styles.line, styles.entry)} data-status={entry.status}>
      <time className={styles.time}>{momentText(entry.at)}</time>
      <div className={styles.text}>
        <strong>{entry.ruleName}</strong>
        <p>
          {entry.subject || "(Sans objet)"} · {entry.sender}
        </p>
        <p className={styles.outcome}>{entryOutcome(entry, names.account(entry.accountId))}</p>
      </div>
    </div>
  );
}
