import type { RulesImportPreview } from "../../bridge";
import { Checkbox, Field, Note, Notice, type Option, Select } from "../../kit";
import { folderOptions, withParents } from "../../mail";
import { type FolderRow, folderRow } from "../../records";
import { ErrorLines, NoteLines } from "../Lines";
import { ruleSentence } from "../ruleSentence";
import { useNames } from "../useNames";
import { CREATE_FOLDER, duplicateText, type ImportChoice } from "./importChoices";
import styles from "./ImportLine.module.css";

function destinations(wanted: string, { accountId, folders, foldersError }: RulesImportPreview): Option<string>[] {
  const rows = folders.map((folder) => folderRow(accountId, folder));
  const offered = (folder: FolderRow) => folder.selectable && folder.path !== "" && folder.role !== "inbox";
  return [
    { value: "", label: "Choisir un dossier…" },
    { value: CREATE_FOLDER, label: `Créer « ${wanted} »`, disabled: foldersError !== null },
    ...folderOptions(withParents(rows, offered), ({ path }) => path),
  ];
}

interface ImportLineProps {
  choice: ImportChoice;
  preview: RulesImportPreview;
  busy: boolean;
  onChange: (choice: ImportChoice) => void;
}

export function ImportLine({ choice, preview, busy, onChange }: ImportLineProps) {
  const names = useNames();
  const { name, rule, error, folder } = choice.item;
  return (
    <div role="listitem" className={styles.line}>
      <Checkbox
        aria-label={`Importer ${name}`}
        checked={choice.selected}
        disabled={busy || error !== null}
        onChange={(selected) => onChange({ ...choice, selected })}
      />
      <div className={styles.text}>
        <strong>{name}</strong>
        {rule && <Note>{ruleSentence(rule, names)}</Note>}
        {error && <ErrorLines texts={[`Règle ignorée : ${error}`]} />}
        <NoteLines texts={[duplicateText(choice.item)]} />
        {rule?.actions.some(({ type }) => type === "trash") && (
          <Notice tone="warning" variant="plain">
            Cette règle met des messages à la corbeille.
          </Notice>
        )}
        {choice.selected && folder?.matchedPath === null && (
          <Field label={`Le dossier « ${folder.label} » n’existe pas sur ce compte :`}>
            <Select
              required
              disabled={busy}
              options={destinations(folder.label, preview)}
              value={choice.destination}
              onChange={(destination) => onChange({ ...choice, destination })}
            />
          </Field>
        )}
      </div>
    </div>
  );
}
