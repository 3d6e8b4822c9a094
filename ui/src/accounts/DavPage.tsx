import { Checkbox, Field, Note, TextInput } from "../kit";
import { wording } from "../records";
import type { FormPageProps } from "./form";
import styles from "./pages.module.css";

function AddressField({ label, value, onChange }: { label: string; value: string; onChange: (url: string) => void }) {
  return (
    <Field label={label} className={styles.dependent}>
      <TextInput type="url" required placeholder="https://agenda.exemple.fr/dav/" value={value} onChange={onChange} />
    </Field>
  );
}

export function DavPage({ form, change }: FormPageProps) {
  return (
    <>
      <Checkbox
        label="Synchroniser les agendas de ce compte"
        checked={form.caldavEnabled}
        onChange={(caldavEnabled) => change({ caldavEnabled })}
      />
      {form.caldavEnabled && (
        <AddressField
          label="Adresse CalDAV (HTTPS)"
          value={form.caldavUrl}
          onChange={(caldavUrl) => change({ caldavUrl })}
        />
      )}
      <Checkbox
        label="Synchroniser les contacts de ce compte"
        checked={form.carddavEnabled}
        onChange={(carddavEnabled) => change({ carddavEnabled })}
      />
      {form.carddavEnabled && (
        <AddressField
          label="Adresse CardDAV (HTTPS)"
          value={form.carddavUrl}
          onChange={(carddavUrl) => change({ carddavUrl })}
        />
      )}
      <Note>
        Les connexions utilisent l’identifiant et le mot de passe déjà enregistrés {wording.inCredentialStore}. Toute
        redirection ou connexion hors HTTPS est refusée.
      </Note>
    </>
  );
}
