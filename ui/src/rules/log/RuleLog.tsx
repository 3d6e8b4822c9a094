import { RefreshCw, Trash2 } from "lucide-react";
import { useEffect, useState } from "react";
import { api, ignoreFailure, type RuleHistoryEntry, type RuleManualReport, subscribe } from "../../bridge";
import { Card, ConfirmDialog, IconButton, Note, Section, usePolling } from "../../kit";
import { HistoryLine, ReportLine } from "./LogLines";

const POLL_MS = 5000;
const SHOWN_ENTRIES = 100;

/** The reports of manual runs, then the history. Failures are silent: what was read last stays on show. */
export function RuleLog() {
  const [reports, setReports] = useState<RuleManualReport[]>([]);
  const [entries, setEntries] = useState<RuleHistoryEntry[]>([]);
  const [confirming, setConfirming] = useState(false);
  const [clearings, setClearings] = useState(0);

  const loadHistory = () => void api.rulesHistory().then(setEntries, ignoreFailure);
  usePolling(loadHistory, POLL_MS, clearings);
  useEffect(() => {
    const loadReports = () => void api.rulesRuns().then(setReports, ignoreFailure);
    loadReports();
    return subscribe("rules-run-finished", loadReports);
  }, [clearings]);

  const clear = () => {
    setConfirming(false);
    api.rulesHistoryClear().then(() => setClearings(clearings + 1), ignoreFailure);
  };
  const tools = (
    <>
      <IconButton small icon={RefreshCw} label="Actualiser l’historique" onClick={loadHistory} />
      <IconButton
        small
        icon={Trash2}
        label="Effacer l’historique"
        disabled={entries.length === 0}
        onClick={() => setConfirming(true)}
      />
    </>
  );

  return (
    <>
      {reports.length > 0 && (
        <Section title="Exécutions manuelles">
          <Card role="list">
            {reports.map((report) => (
              <ReportLine key={`${report.runId}:${report.accountId}`} report={report} />
            ))}
          </Card>
        </Section>
      )}
      <Section title="Historique" actions={tools}>
        {entries.length === 0 ? (
          <Note>Aucun traitement pour l’instant.</Note>
        ) : (
          <Card role="list">
            {entries.slice(0, SHOWN_ENTRIES).map((entry, index) => (
              <HistoryLine key={index} entry={entry} />
            ))}
          </Card>
        )}
      </Section>
      {confirming && (
        <ConfirmDialog
          title="Effacer l’historique des règles ?"
          confirmLabel="Effacer"
          onConfirm={clear}
          onCancel={() => setConfirming(false)}
        >
          <p>Seul ce journal local est effacé : aucun message ni aucune règle ne change.</p>
        </ConfirmDialog>
      )}
    </>
  );
}
