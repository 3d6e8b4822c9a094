import { useEffect, useState } from "react";
import { ReadOnlyPanel } from "../../accounts";
import { type AccountConfig, api, errorText, type RulesImportPreview, type RulesImportSelection } from "../../bridge";
import { Button, Card, ConfirmDialog, Note, Notice } from "../../kit";
import { counted } from "../../records";
import { ErrorLines } from "../Lines";
import { ButtonRow } from "../Stack";
import { type ImportChoice, importRequest, initialChoice } from "./importChoices";
import { ImportLine } from "./ImportLine";

const CANNOT_CREATE =
  "Aucun dossier ne peut être créé sur ce compte. Choisissez un dossier existant, ou autorisez les modifications.";

interface ImportPreviewProps {
  content: string;
  account: AccountConfig;
  busy: boolean;
  onCommit: (selections: RulesImportSelection[]) => Promise<void>;
  onClose: () => void;
}

/** The file's rules as they would arrive in one account: key it by that account's id. */
export function ImportPreview({ content, account, busy, onCommit, onClose }: ImportPreviewProps) {
  const [preview, setPreview] = useState<RulesImportPreview | null>(null);
  const [choices, setChoices] = useState<ImportChoice[]>([]);
  const [error, setError] = useState("");
  const [confirming, setConfirming] = useState(false);
  useEffect(() => {
    api.rulesImportPreview(content, account.id).then(
      (answer) => {
        setPreview(answer);
        setChoices(answer.items.map(initialChoice));
      },
      (failure) => setError(errorText(failure)),
    );
  }, [content, account.id]);

  const { selections, lacksDestination, foldersToCreate } = importRequest(choices);
  const blocked = account.readOnly && foldersToCreate.length > 0;
  const commit = () => {
    setConfirming(false);
    setError("");
    onCommit(selections).catch((failure) => setError(errorText(failure)));
  };

  return (
    <>
      {!preview && !error && (
        <Notice busy variant="plain">
          Vérification du fichier…
        </Notice>
      )}
      {preview?.foldersError && (
        <Notice tone="warning" variant="plain">
          Les dossiers de ce compte n’ont pas pu être lus : {preview.foldersError}
        </Notice>
      )}
      {preview?.items.length === 0 && <p>Ce fichier ne contient aucune règle.</p>}
      {preview && choices.length > 0 && (
        <Card role="list">
          {choices.map((choice, index) => (
            <ImportLine
              key={index}
              choice={choice}
              preview={preview}
              busy={busy}
              onChange={(changed) => setChoices(choices.with(index, changed))}
            />
          ))}
        </Card>
      )}
      {blocked && <ReadOnlyPanel account={account} detail={CANNOT_CREATE} />}
      {selections.length > 0 && <Note>Importées désactivées : aucun message n’est déplacé lors de l’importation.</Note>}
      <ErrorLines texts={[error]} />
      <ButtonRow>
        {choices.length > 0 && (
          <Button
            variant="primary"
            busy={busy}
            disabled={busy || selections.length === 0 || lacksDestination || blocked}
            title={lacksDestination ? "Choisissez un dossier pour chaque règle retenue." : undefined}
            onClick={foldersToCreate.length > 0 ? () => setConfirming(true) : commit}
          >
            {busy ? "Importation…" : `Importer ${counted(selections.length, "règle")}`}
          </Button>
        )}
        <Button onClick={onClose}>Annuler</Button>
      </ButtonRow>
      {confirming && (
        <ConfirmDialog
          title={`Créer ${counted(foldersToCreate.length, "dossier")} sur le serveur ?`}
          confirmLabel="Créer et importer"
          onConfirm={commit}
          onCancel={() => setConfirming(false)}
        >
          <p>{foldersToCreate.join(", ")}.</p>
          <p>Le dossier est créé sur le compte « {account.displayName} ». Aucun message n’y est déplacé.</p>
        </ConfirmDialog>
      )}
    </>
  );
}
