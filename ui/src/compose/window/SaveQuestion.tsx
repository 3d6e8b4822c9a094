import { Button, Dialog } from "../../kit";
import type { PaneProps } from "./paneProps";
import styles from "./SaveQuestion.module.css";

export function SaveQuestion({ composition, state }: PaneProps) {
  const { closer } = composition;
  const busy = state.closing === "saving";
  const save = () => void closer.saveAndClose(() => composition.save());
  const actions = (
    <>
      <Button disabled={busy} onClick={() => closer.stay()}>
        Annuler
      </Button>
      <Button variant="danger" disabled={busy} onClick={() => void closer.discardAndClose()}>
        Ne pas enregistrer
      </Button>
      <Button variant="primary" autoFocus disabled={busy} onClick={save}>
        {busy ? "Enregistrement…" : "Enregistrer le brouillon"}
      </Button>
    </>
  );
  return (
    <Dialog
      className={styles.question}
      title="Enregistrer ce message comme brouillon ?"
      busy={busy}
      actions={actions}
      onCancel={() => closer.stay()}
      onConfirm={save}
    >
      <p>Ce message contient des modifications qui n’ont pas été enregistrées.</p>
    </Dialog>
  );
}
