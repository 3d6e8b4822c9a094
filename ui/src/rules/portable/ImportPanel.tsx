import { useState } from "react";
import { api, type Rule, type RulesImportResult, type RulesImportSelection } from "../../bridge";
import { Button, Field, Note, Select } from "../../kit";
import { counted } from "../../records";
import { useAccounts } from "../../state";
import { ErrorLines } from "../Lines";
import { ButtonRow, Stack } from "../Stack";
import type { RulesFile } from "./ImportButton";
import { ImportPreview } from "./ImportPreview";

function ImportResult({ result: { imported, foldersCreated, errors } }: { result: RulesImportResult }) {
  return (
    <>
      <p role="status">{counted(imported.length, "règle", "importée")}</p>
      {imported.length > 0 && (
        <Note>
          Elles sont désactivées et n’ont touché à aucun message. Examinez-les, adaptez-les si besoin, puis activez-les
          dans la liste. « Appliquer maintenant » permet aussi de les essayer sur la Réception.
        </Note>
      )}
      {foldersCreated.length > 0 && (
        <Note>
          {counted(foldersCreated.length, "dossier", "créé")} : {foldersCreated.join(", ")}.
        </Note>
      )}
      <ErrorLines texts={errors} />
    </>
  );
}

interface ImportPanelProps {
  file: RulesFile;
  /** With the whole stored list. */
  onImported: (rules: Rule[]) => void;
  onClose: () => void;
}

export function ImportPanel({ file, onImported, onClose }: ImportPanelProps) {
  const accounts = useAccounts();
  const [chosenId, setChosenId] = useState("");
  const [busy, setBusy] = useState(false);
  const [result, setResult] = useState<RulesImportResult | null>(null);
  const account = accounts.find(({ id }) => id === chosenId) ?? accounts[0];

  const commit = async (accountId: string, selections: RulesImportSelection[]) => {
    setBusy(true);
    const outcome = await api.rulesImportCommit(file.content, accountId, selections).finally(() => setBusy(false));
    setResult(outcome);
    onImported(outcome.rules);
  };

  return (
    <Stack framed role="region" aria-label="Importation">
      <h4>Importer « {file.name} »</h4>
      {account && !result ? (
        <>
          {accounts.length > 1 && (
            <Field label="Compte destinataire">
              <Select
                options={accounts.map(({ id, displayName }) => ({ value: id, label: displayName }))}
                value={account.id}
                disabled={busy}
                onChange={setChosenId}
              />
            </Field>
          )}
          <ImportPreview
            key={account.id}
            content={file.content}
            account={account}
            busy={busy}
            onCommit={(selections) => commit(account.id, selections)}
            onClose={onClose}
          />
        </>
      ) : (
        <>
          {result ? <ImportResult result={result} /> : <p>Ajoutez d’abord un compte de messagerie.</p>}
          <ButtonRow>
            <Button onClick={onClose}>{result ? "Fermer" : "Annuler"}</Button>
          </ButtonRow>
        </>
      )}
    </Stack>
  );
}
