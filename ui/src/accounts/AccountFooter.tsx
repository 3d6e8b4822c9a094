import { Trash2 } from "lucide-react";
import { useState } from "react";
import { Button, classes } from "../kit";
import { wording } from "../records";
import styles from "./AccountFooter.module.css";
import type { AccountEditor } from "./useAccountEditor";

function SubmitButtons({
  task,
  label,
  onCancel,
}: Pick<AccountEditor, "task"> & { label: string; onCancel?: () => void }) {
  const busy = task !== null;
  return (
    <>
      <Button disabled={busy} onClick={onCancel}>
        Annuler
      </Button>
      <Button type="submit" variant="primary" disabled={busy} busy={busy}>
        {task === "preparing" ? "Préparation…" : task === "saving" ? "Vérification…" : label}
      </Button>
    </>
  );
}

export function AccountFooter({
  account,
  dirty,
  task,
  revert,
  remove,
  onClose,
}: AccountEditor & { onClose?: () => void }) {
  const [confirmingRemoval, setConfirmingRemoval] = useState(false);
  const busy = task !== null;

  if (!account) {
    return (
      <footer className={classes(styles.bar, styles.sticky)}>
        <SubmitButtons task={task} label="Vérifier et ajouter" onCancel={onClose} />
      </footer>
    );
  }
  if (confirmingRemoval) {
    return (
      <footer role="alert" className={classes(styles.bar, styles.removal)}>
        <p className={styles.message}>
          Supprimer ce compte de Velmor ? Ses mots de passe seront effacés {wording.ofCredentialStore}. Aucun message
          n’est supprimé sur le serveur.
        </p>
        <Button autoFocus disabled={busy} onClick={() => setConfirmingRemoval(false)}>
          Annuler
        </Button>
        <Button variant="danger" disabled={busy} busy={busy} onClick={() => remove(account)}>
          Supprimer
        </Button>
      </footer>
    );
  }
  return (
    <footer className={classes(styles.bar, dirty && styles.sticky, dirty && styles.unsaved)}>
      <Button
        variant="danger"
        icon={Trash2}
        className={styles.remove}
        disabled={busy}
        onClick={() => setConfirmingRemoval(true)}
      >
        Supprimer le compte
      </Button>
      {dirty && (
        <div className={styles.saving}>
          <p role="status" className={styles.status}>
            Modifications non enregistrées
          </p>
          <SubmitButtons task={task} label="Enregistrer" onCancel={revert} />
        </div>
      )}
    </footer>
  );
}
