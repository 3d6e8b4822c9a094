import type { SyntheticEvent } from "react";
import { Button, Field, Select, TextArea, TextInput, useStore } from "../kit";
import { useDavData } from "../state";
import styles from "./ContactEditor.module.css";
import { type ContactForm, fullName, needsName } from "./contactForm";
import type { ContactsVisit } from "./ContactsVisit";

const NAME_NEEDED = "Le nom affiché du contact est obligatoire.";

export function ContactEditor({ visit, form }: { visit: ContactsVisit; form: ContactForm }) {
  const { addressBooks } = useDavData();
  const saving = useStore(visit.saving);
  const title = form.contact ? "Modifier le contact" : "Nouveau contact";
  const books = addressBooks.filter((book) => !book.readOnly).map(({ id, name }) => ({ value: id, label: name }));
  const bind = (name: Exclude<keyof ContactForm, "contact">) => ({
    value: form[name],
    onChange: (value: string) => visit.form.set({ ...form, [name]: value }),
  });
  const submit = (event: SyntheticEvent) => {
    event.preventDefault();
    void visit.save(form, addressBooks);
  };

  return (
    <form className={styles.form} aria-label={title} onSubmit={submit}>
      <h2 className={styles.title}>{title}</h2>
      <fieldset className={styles.fields} disabled={saving}>
        <Field label="Carnet" className={styles.wide}>
          <Select required disabled={form.contact !== undefined} options={books} {...bind("addressBookId")} />
        </Field>
        <Field label="Prénom">
          <TextInput autoFocus {...bind("firstName")} />
        </Field>
        <Field label="Nom">
          <TextInput {...bind("lastName")} />
        </Field>
        <Field label="Nom affiché" className={styles.wide}>
          <TextInput
            required={needsName(form)}
            // Said in the interface's own words, whatever the language of the system.
            ref={(input) => input?.setCustomValidity(needsName(form) ? NAME_NEEDED : "")}
            placeholder={fullName(form)}
            {...bind("displayName")}
          />
        </Field>
        <Field label="Organisation" className={styles.long}>
          <TextInput {...bind("organization")} />
        </Field>
        <Field label="Fonction" className={styles.long}>
          <TextInput {...bind("title")} />
        </Field>
        <Field label="Adresses (une par ligne)" className={styles.long}>
          <TextArea rows={3} spellCheck={false} {...bind("emails")} />
        </Field>
        <Field label="Téléphones (un par ligne)" className={styles.long}>
          <TextArea rows={3} spellCheck={false} {...bind("phones")} />
        </Field>
        <Field label="Note" className={styles.wide}>
          <TextArea rows={4} {...bind("note")} />
        </Field>
      </fieldset>
      <footer className={styles.footer}>
        <Button disabled={saving} onClick={() => visit.form.set(null)}>
          Annuler
        </Button>
        <Button type="submit" variant="primary" disabled={saving} busy={saving}>
          {saving ? "Enregistrement…" : "Enregistrer"}
        </Button>
      </footer>
    </form>
  );
}
