import { ArrowDown, ArrowUp, Copy, Download, Pencil, Play, Trash2 } from "lucide-react";
import { useState } from "react";
import type { Rule, RuleJob } from "../bridge";
import { Button, ConfirmDialog, IconButton, Switch } from "../kit";
import { useAccounts } from "../state";
import { JobPanel } from "./job/JobPanel";
import { isBusy } from "./job/jobStatus";
import { duplicateRule, enableRule, type ListChange, moveRule, removeRule } from "./ruleEdits";
import styles from "./RuleRow.module.css";
import { ruleSentence } from "./ruleSentence";
import { useNames } from "./useNames";

interface RuleRowProps {
  rule: Rule;
  /** From 1. */
  rank: number;
  isLast: boolean;
  job: RuleJob | null;
  onChange: (change: ListChange) => void;
  onEdit: () => void;
  onApply: () => void;
  onExport: () => void;
}

export function RuleRow({ rule, rank, isLast, job, onChange, onEdit, onApply, onExport }: RuleRowProps) {
  const names = useNames();
  const severalAccounts = useAccounts().length > 1;
  const [removing, setRemoving] = useState(false);
  const scope = [
    severalAccounts && (rule.accounts.map(names.account).join(", ") || "Tous les comptes"),
    rule.stopAfter && "arrête le traitement",
  ].filter(Boolean);

  const remove = () => {
    setRemoving(false);
    onChange(removeRule(rule.id));
  };

  return (
    <li className={styles.row} aria-label={rule.name} data-enabled={rule.enabled}>
      <span className={styles.rank}>{rank}</span>
      <Switch
        label={`${rule.enabled ? "Désactiver" : "Activer"} ${rule.name}`}
        checked={rule.enabled}
        onChange={(enabled) => onChange(enableRule(rule.id, enabled))}
      />
      <button type="button" className={styles.text} onClick={onEdit}>
        <span className={styles.name}>{rule.name}</span>
        <span>{ruleSentence(rule, names)}</span>
        {scope.length > 0 && <span>{scope.join(" · ")}</span>}
      </button>
      <div className={styles.tools}>
        <Button small icon={Play} disabled={isBusy(job)} onClick={onApply}>
          Appliquer maintenant
        </Button>
        <IconButton small icon={Pencil} label="Modifier" onClick={onEdit} />
        <IconButton small icon={Download} label="Exporter cette règle" onClick={onExport} />
        <IconButton small icon={Copy} label="Dupliquer (désactivée)" onClick={() => onChange(duplicateRule(rule.id))} />
        <IconButton
          small
          icon={ArrowUp}
          label="Priorité plus haute"
          disabled={rank === 1}
          onClick={() => onChange(moveRule(rule.id, -1))}
        />
        <IconButton
          small
          icon={ArrowDown}
          label="Priorité plus basse"
          disabled={isLast}
          onClick={() => onChange(moveRule(rule.id, 1))}
        />
        <IconButton small icon={Trash2} label="Supprimer" onClick={() => setRemoving(true)} />
      </div>
      {job?.ruleId === rule.id && <JobPanel key={job.jobId} job={job} className={styles.job} />}
      {removing && (
        <ConfirmDialog
          title={`Supprimer la règle « ${rule.name} » ?`}
          confirmLabel="Supprimer"
          onConfirm={remove}
          onCancel={() => setRemoving(false)}
        >
          <p>Aucun message n’est modifié ; l’historique est conservé.</p>
        </ConfirmDialog>
      )}
    </li>
  );
}
