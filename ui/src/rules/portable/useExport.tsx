import { useState } from "react";
import { api, type RulesExportSummary } from "../../bridge";
import { Button, Dialog, Note, notify } from "../../kit";

/** Null for every rule. */
type RuleIds = string[] | null;

interface ExportDialogProps {
  summary: RulesExportSummary;
  onExport: (options: { excludePersonal: boolean }) => void;
  onClose: () => void;
}

function ExportDialog({ summary: { count, excluded, personal }, onExport, onClose }: ExportDialogProps) {
  const hasPersonal = personal.length > 0;
  const actions = (
    <>
      <Button onClick={onClose}>{count === 0 ? "Fermer" : "Annuler"}</Button>
      {hasPersonal && count > personal.length && (
        <Button onClick={() => onExport({ excludePersonal: true })}>Exporter sans ces règles</Button>
      )}
      {count > 0 && (
        <Button variant="primary" onClick={() => onExport({ excludePersonal: false })}>
          {hasPersonal ? "Exporter quand même" : "Exporter"}
        </Button>
      )}
    </>
  );
  return (
    <Dialog wide title="Avant d’exporter" actions={actions} onCancel={onClose}>
      {excluded.map(({ name, reason }, index) => (
        <p key={index}>
          <strong>{name}</strong> ne sera pas exportée : {reason}
        </p>
      ))}
      {personal.map(({ name, addresses }, index) => (
        <p key={index}>
          <strong>{name}</strong> mentionne votre adresse {addresses.join(", ")}.
        </p>
      ))}
      {count === 0 && <p>Aucune règle ne peut être exportée.</p>}
      <Note>
        Le fichier ne contient ni identifiant de connexion, ni mot de passe, ni jeton, ni référence à vos comptes.
      </Note>
    </Dialog>
  );
}

/** Exports rules to a file, first showing `exportDialog` when some cannot or should not leave this computer. */
export function useExport(onFailure: (failure: unknown) => void) {
  const [pending, setPending] = useState<{ ruleIds: RuleIds; summary: RulesExportSummary } | null>(null);

  const write = async (ruleIds: RuleIds, excludePersonal: boolean) => {
    setPending(null);
    const path = await api.rulesExportSave(ruleIds, excludePersonal);
    if (path) notify(`Règles exportées : ${path}`);
  };
  const prepare = async (ruleIds: RuleIds) => {
    const summary = await api.rulesExportPrepare(ruleIds);
    const needsWarning = summary.count === 0 || summary.excluded.length > 0 || summary.personal.length > 0;
    if (needsWarning) setPending({ ruleIds, summary });
    else await write(ruleIds, false);
  };

  return {
    startExport: (ruleIds: RuleIds) => void prepare(ruleIds).catch(onFailure),
    exportDialog: pending && (
      <ExportDialog
        summary={pending.summary}
        onExport={({ excludePersonal }) => void write(pending.ruleIds, excludePersonal).catch(onFailure)}
        onClose={() => setPending(null)}
      />
    ),
  };
}
