import { Pencil, Plus, Trash } from "lucide-react";
import { useState } from "react";
import { Button, Chip, ConfirmDialog, Dialog, Field, IconButton, Note, Notice, TextInput, useStore } from "../../kit";
import { deleteLabel, type Label, labelStore, saveLabel } from "../../records";
import { ColourSwatches } from "./ColourSwatches";
import { LabelName } from "./LabelChip";
import styles from "./LabelDialogs.module.css";
import { labelNamed, MAX_LABEL_NAME_LENGTH, nextLabelColour } from "./labelNames";

const TITLE = "Étiquettes";

type LabelFields = Parameters<typeof saveLabel>[0];
type Step = { kind: "list" } | { kind: "edit"; label: LabelFields } | { kind: "delete"; label: Label };

function LabelEditor({ label, onClose }: { label: LabelFields; onClose: () => void }) {
  const labels = useStore(labelStore, (state) => state.labels);
  const [name, setName] = useState(label.name);
  const [color, setColor] = useState(label.color);
  const others = labels.filter(({ id }) => id !== label.id);
  const clash = labelNamed(others, name) !== undefined;
  const ready = name.trim() !== "" && !clash;

  const save = () => {
    if (!ready) return;
    saveLabel({ id: label.id, name, color });
    onClose();
  };
  const actions = (
    <>
      <Button onClick={onClose}>Annuler</Button>
      <Button variant="primary" disabled={!ready} onClick={save}>
        Enregistrer
      </Button>
    </>
  );
  return (
    <Dialog title={TITLE} actions={actions} onConfirm={save} onCancel={onClose}>
      <Field label="Nom de l’étiquette">
        <TextInput autoFocus maxLength={MAX_LABEL_NAME_LENGTH} value={name} onChange={setName} />
      </Field>
      <ColourSwatches label="Couleur de l’étiquette" value={color} onChange={setColor} />
      <div className={styles.line}>
        <Chip color={color}>{name.trim() || "Aperçu"}</Chip>
      </div>
      {clash && <Notice tone="danger">Une étiquette porte déjà ce nom.</Notice>}
    </Dialog>
  );
}

function LabelDeletion({ label: { id, name, keyword }, onClose }: { label: Label; onClose: () => void }) {
  const remove = () => {
    deleteLabel(id);
    onClose();
  };
  return (
    <ConfirmDialog
      title={`Supprimer l’étiquette « ${name} » ?`}
      confirmLabel="Supprimer"
      onConfirm={remove}
      onCancel={onClose}
    >
      <p>
        {`Elle disparaît de Velmor. Sur le serveur, le mot-clé « ${keyword} » reste posé sur les messages déjà étiquetés (d’autres logiciels peuvent encore l’afficher).`}
      </p>
    </ConfirmDialog>
  );
}

function LabelList({ onStep, onClose }: { onStep: (step: Step) => void; onClose: () => void }) {
  const labels = useStore(labelStore, (state) => state.labels);
  const create = () => onStep({ kind: "edit", label: { name: "", color: nextLabelColour(labels) } });
  const actions = (
    <>
      <Button className={styles.aside} icon={Plus} onClick={create}>
        Nouvelle étiquette
      </Button>
      <Button variant="primary" onClick={onClose}>
        Terminé
      </Button>
    </>
  );
  return (
    <Dialog title={TITLE} actions={actions} onConfirm={onClose} onCancel={onClose}>
      {labels.length === 0 ? (
        <p>Aucune étiquette. Les étiquettes s’appliquent depuis le menu contextuel d’un message.</p>
      ) : (
        <ul>
          {labels.map((label) => (
            <li key={label.id} className={styles.label}>
              <div>
                <LabelName name={label.name} color={label.color} />
                <Note className={styles.keyword}>{`mot-clé ${label.keyword}`}</Note>
              </div>
              <IconButton
                icon={Pencil}
                label={`Modifier ${label.name}`}
                onClick={() => onStep({ kind: "edit", label })}
              />
              <IconButton
                icon={Trash}
                label={`Supprimer ${label.name}`}
                onClick={() => onStep({ kind: "delete", label })}
              />
            </li>
          ))}
        </ul>
      )}
      <Note>
        {
          "Les noms et couleurs sont propres à cet ordinateur. Le mot-clé IMAP est ce que le serveur conserve sur chaque message."
        }
      </Note>
    </Dialog>
  );
}

export function LabelManager({ onClose }: { onClose: () => void }) {
  const [step, setStep] = useState<Step>({ kind: "list" });
  const backToList = () => setStep({ kind: "list" });
  if (step.kind === "edit") return <LabelEditor label={step.label} onClose={backToList} />;
  if (step.kind === "delete") return <LabelDeletion label={step.label} onClose={backToList} />;
  return <LabelList onStep={setStep} onClose={onClose} />;
}
