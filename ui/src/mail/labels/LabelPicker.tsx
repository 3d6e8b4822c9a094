import { Cloud, Laptop } from "lucide-react";
import { useMemo, useState } from "react";
import { Button, Checkbox, Dialog, Note, Notice, TextInput, useStore } from "../../kit";
import { labelStore, type MessageRow, saveLabel } from "../../records";
import { mailSource } from "../mailSource";
import { locationsOf } from "../source/actionState";
import { LabelName } from "./LabelChip";
import styles from "./LabelDialogs.module.css";
import { LabelManager } from "./LabelManager";
import { labelNamed, MAX_LABEL_NAME_LENGTH, nextLabelColour } from "./labelNames";
import { useLabelsOf } from "./useLabelsOf";

const STORAGE_NOTES = {
  server:
    "Enregistrées sur le serveur (mots-clés IMAP) : elles suivent les messages et sont visibles des logiciels compatibles, qui peuvent toutefois les nommer ou les colorer autrement.",
  local:
    "Ce serveur ou ce dossier n’accepte pas les étiquettes personnalisées : elles sont gardées sur cet ordinateur seulement.",
  unknown: "Enregistrées sur le serveur si celui-ci l’accepte, sinon sur cet ordinateur seulement.",
};

function StorageNote({ rows }: { rows: readonly MessageRow[] }) {
  const storages = locationsOf(rows).map(mailSource.labelStorage);
  const storage = (["local", "unknown"] as const).find((kind) => storages.includes(kind)) ?? "server";
  return (
    <Notice variant="plain" icon={storage === "local" ? Laptop : Cloud}>
      {STORAGE_NOTES[storage]}
    </Notice>
  );
}

function LabelChoices({ ids, rows }: { ids: ReadonlySet<number>; rows: readonly MessageRow[] }) {
  const labels = useStore(labelStore, (state) => state.labels);
  const labelsOf = useLabelsOf();
  const shown = useMemo(() => rows.flatMap(labelsOf).map(({ keyword }) => keyword.toLowerCase()), [rows, labelsOf]);
  if (labels.length === 0) return <Note>Aucune étiquette pour l’instant : créez-en une ci-dessous.</Note>;
  return (
    <div className={styles.choices}>
      {labels.map(({ id, name, color, keyword }) => {
        const holders = shown.filter((other) => other === keyword.toLowerCase()).length;
        return (
          <Checkbox
            key={id}
            label={<LabelName name={name} color={color} />}
            checked={holders > 0 && holders === rows.length}
            indeterminate={holders > 0 && holders < rows.length}
            onChange={(add) => void mailSource.setLabel(ids, keyword, add)}
          />
        );
      })}
    </div>
  );
}

export function LabelPicker({ ids, onClose }: { ids: ReadonlySet<number>; onClose: () => void }) {
  useStore(mailSource.state);
  const rows = mailSource.rows(ids);
  const [managing, setManaging] = useState(false);
  const [newName, setNewName] = useState("");
  if (managing) return <LabelManager onClose={() => setManaging(false)} />;

  const createAndApply = () => {
    if (!newName.trim()) return;
    const { labels } = labelStore.get();
    const { keyword } = labelNamed(labels, newName) ?? saveLabel({ name: newName, color: nextLabelColour(labels) });
    void mailSource.setLabel(ids, keyword, true);
    setNewName("");
  };
  const actions = (
    <>
      <Button className={styles.aside} onClick={() => setManaging(true)}>
        Gérer les étiquettes…
      </Button>
      <Button variant="primary" onClick={onClose}>
        Terminé
      </Button>
    </>
  );
  return (
    <Dialog
      title={ids.size > 1 ? `Étiquettes de ${ids.size} messages` : "Étiquettes du message"}
      actions={actions}
      onCancel={onClose}
    >
      <LabelChoices ids={ids} rows={rows} />
      <div className={styles.line}>
        <TextInput
          aria-label="Nouvelle étiquette"
          placeholder="Nouvelle étiquette"
          maxLength={MAX_LABEL_NAME_LENGTH}
          value={newName}
          onChange={setNewName}
          onKeyDown={(event) => event.key === "Enter" && createAndApply()}
        />
        <Button disabled={!newName.trim()} onClick={createAndApply}>
          Créer et appliquer
        </Button>
      </div>
      <StorageNote rows={rows} />
    </Dialog>
  );
}
