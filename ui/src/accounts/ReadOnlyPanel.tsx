import { Eye } from "lucide-react";
import { useState } from "react";
import { type AccountConfig, api, errorText } from "../bridge";
import { Button, ConfirmDialog, Notice, notify } from "../kit";
import { reloadAccounts } from "../state";

export const READ_ONLY_DETAIL =
  "Rien n’est modifié sur le serveur de messagerie : messages ouverts laissés non lus, aucun classement, règles " +
  "suspendues, aucune copie dans « Envoyés ». L’envoi, l’agenda et les contacts restent actifs, et les réglages du " +
  "compte restent modifiables.";

interface ReadOnlyPanelProps {
  account: AccountConfig;
  detail?: string;
  onAllowed?: () => void;
}

/** Says that an account is in consultation mode, and offers to leave it. */
export function ReadOnlyPanel({ account, detail = READ_ONLY_DETAIL, onAllowed }: ReadOnlyPanelProps) {
  const [dialog, setDialog] = useState<"closed" | "open" | "busy">("closed");
  const [error, setError] = useState("");
  const name = account.displayName;

  const allow = async () => {
    setDialog("busy");
    setError("");
    try {
      await api.setReadOnly(account.id, false);
      await reloadAccounts();
      notify(`Les modifications sont autorisées sur « ${name} ».`);
      onAllowed?.();
    } catch (failure) {
      setError(errorText(failure));
    }
    setDialog("closed");
  };

  return (
    <>
      <Notice
        tone="warning"
        icon={Eye}
        actions={<Button onClick={() => setDialog("open")}>Autoriser les modifications</Button>}
      >
        <strong>Mode consultation activé sur « {name} »</strong>
        <p>{detail}</p>
        {error && (
          <Notice tone="danger" variant="plain">
            {error}
          </Notice>
        )}
      </Notice>
      {dialog !== "closed" && (
        <ConfirmDialog
          title={`Autoriser les modifications sur « ${name} » ?`}
          confirmLabel="Autoriser"
          busy={dialog === "busy"}
          onConfirm={() => void allow()}
          onCancel={() => setDialog("closed")}
        >
          <p>
            Les messages ouverts seront marqués comme lus, vos classements et suppressions seront répercutés sur le
            serveur, et une copie des messages envoyés sera déposée dans « Envoyés ».
          </p>
          <p>
            Les règles actives agiront sur les prochains messages. Les messages déjà présents ne changent pas, sauf si
            vous utilisez « Appliquer maintenant ».
          </p>
        </ConfirmDialog>
      )}
    </>
  );
}
