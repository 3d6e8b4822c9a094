import { ImagePlus, Trash2 } from "lucide-react";
import { type ChangeEvent, useRef } from "react";
import { Button, Checkbox, Field, Section, TextArea } from "../../kit";
import type { AccountForm } from "../form";
import layout from "../pages.module.css";
import type { AccountEditor } from "../useAccountEditor";
import { GraphicEditor, GraphicImage } from "./GraphicEditor";
import styles from "./Signature.module.css";
import { ACCEPTED_FILES } from "./sourceFile";

const OCCASIONS = [
  { field: "signatureOnNew", label: "Nouveaux messages" },
  { field: "signatureOnReplies", label: "Réponses" },
  { field: "signatureOnForwards", label: "Transferts" },
] as const;

function ImageButtons({ form, change, task, importGraphic }: AccountEditor) {
  const chooser = useRef<HTMLInputElement>(null);
  const importLabel = form.signatureGraphic ? "Remplacer l’image ou le PDF" : "Importer une image ou un PDF";
  const choose = ({ target }: ChangeEvent<HTMLInputElement>) => {
    const file = target.files?.[0];
    if (file) importGraphic(file);
    // Otherwise choosing the same file again would be no change.
    target.value = "";
  };
  return (
    <div className={styles.buttons}>
      <input ref={chooser} type="file" hidden accept={ACCEPTED_FILES} onChange={choose} />
      <Button
        icon={ImagePlus}
        disabled={task !== null}
        busy={task === "preparing"}
        onClick={() => chooser.current?.click()}
      >
        {task === "preparing" ? "Préparation…" : importLabel}
      </Button>
      {form.signatureGraphic && (
        <Button icon={Trash2} disabled={task !== null} onClick={() => change({ signatureGraphic: null })}>
          Supprimer l’image
        </Button>
      )}
    </div>
  );
}

function Preview({ form: { signatureEnabled, signatureText, signatureGraphic } }: { form: AccountForm }) {
  if (!signatureEnabled) return <p className={styles.remark}>Aucune signature active.</p>;
  const remark = signatureGraphic
    ? "(signature en image seulement)"
    : "Signature vide : ajoutez un texte ou une image.";
  return (
    <>
      {signatureText.trim() ? (
        <p className={styles.text}>{signatureText}</p>
      ) : (
        <p className={styles.remark}>{remark}</p>
      )}
      {signatureGraphic && <GraphicImage graphic={signatureGraphic} alt={`Signature ${signatureGraphic.fileName}`} />}
    </>
  );
}

export function SignaturePage(editor: AccountEditor) {
  const { form, change } = editor;
  return (
    <>
      <Checkbox
        label="Ajouter une signature à ce compte"
        checked={form.signatureEnabled}
        onChange={(signatureEnabled) => change({ signatureEnabled })}
      />
      <Field label="Texte de la signature">
        <TextArea
          rows={4}
          placeholder="Votre nom, fonction, coordonnées…"
          value={form.signatureText}
          onChange={(signatureText) => change({ signatureText })}
        />
      </Field>
      <ImageButtons {...editor} />
      {form.signatureGraphic && (
        <GraphicEditor graphic={form.signatureGraphic} onChange={(signatureGraphic) => change({ signatureGraphic })} />
      )}
      <hr className={layout.rule} />
      <Section title="Aperçu">
        <div className={styles.preview}>
          <Preview form={form} />
        </div>
      </Section>
      <div className={layout.line}>
        {OCCASIONS.map(({ field, label }) => (
          <Checkbox
            key={field}
            label={label}
            checked={form[field]}
            onChange={(checked) => change({ [field]: checked })}
          />
        ))}
      </div>
    </>
  );
}
