import { Download, ListFilter, Play, Plus } from "lucide-react";
import { useState } from "react";
import { api, type Rule } from "../bridge";
import { Button, Card, EmptyState, useStore } from "../kit";
import { Attention } from "./Attention";
import { JobPanel } from "./job/JobPanel";
import { isBusy } from "./job/jobStatus";
import { ruleJob } from "./job/ruleJob";
import { ImportButton, type RulesFile } from "./portable/ImportButton";
import { ImportPanel } from "./portable/ImportPanel";
import { useExport } from "./portable/useExport";
import { newRule } from "./ruleEdits";
import type { RuleList } from "./RuleList";
import styles from "./RuleOverview.module.css";
import { RuleRow } from "./RuleRow";
import { ButtonRow } from "./Stack";

/** The section while no rule is open: the tools, the list, and the panels of an import or a job. */
export function RuleOverview({ list, onEdit }: { list: RuleList; onEdit: (rule: Rule) => void }) {
  const loaded = useStore(list.rules);
  const rules = loaded ?? [];
  const job = useStore(ruleJob);
  const [file, setFile] = useState<RulesFile | null>(null);
  const { startExport, exportDialog } = useExport(list.report);
  const startJob = (ruleId: string | null) => void api.rulesJobStart(ruleId).catch(list.report);

  return (
    <>
      <Attention rules={rules} />
      <ButtonRow>
        <Button variant="primary" icon={Plus} disabled={!loaded} onClick={() => onEdit(newRule())}>
          Nouvelle règle
        </Button>
        <ImportButton disabled={file !== null} onRead={setFile} onError={list.error.set} />
        <Button icon={Download} disabled={rules.length === 0} onClick={() => startExport(null)}>
          Tout exporter
        </Button>
        <Button
          className={styles.applyAll}
          icon={Play}
          title="Applique les règles actives à la Réception, par ordre de priorité."
          disabled={isBusy(job) || !rules.some(({ enabled }) => enabled)}
          onClick={() => startJob(null)}
        >
          Appliquer toutes les règles
        </Button>
      </ButtonRow>
      {file && <ImportPanel file={file} onImported={list.rules.set} onClose={() => setFile(null)} />}
      {job && !rules.some(({ id }) => id === job.ruleId) && <JobPanel key={job.jobId} job={job} />}
      {loaded && (
        <Card>
          {rules.length === 0 && (
            <EmptyState
              icon={ListFilter}
              title="Aucune règle pour l’instant. Créez-en une, ou importez un fichier de règles."
            />
          )}
          <ol aria-label="Règles">
            {rules.map((rule, index) => (
              <RuleRow
                key={rule.id}
                rule={rule}
                rank={index + 1}
                isLast={index === rules.length - 1}
                job={job}
                onChange={(change) => void list.save(change).catch(list.report)}
                onEdit={() => onEdit(rule)}
                onApply={() => startJob(rule.id)}
                onExport={() => startExport([rule.id])}
              />
            ))}
          </ol>
        </Card>
      )}
      {exportDialog}
    </>
  );
}
