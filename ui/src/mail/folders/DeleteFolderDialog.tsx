import { useCallback, useEffect, useState } from "react";
import { errorText, type FolderDetails } from "../../bridge";
import { Button, Checkbox, Dialog, Note, Notice, notify } from "../../kit";
import type { FolderRow } from "../../records";
import { mailSource } from "../mailSource";

function lossText(messages: number): string {
  if (messages === 0) return "Ce dossier est vide : aucun message n’est concerné.";
  const subject =
    messages > 1
      ? `Les ${messages} messages qu’il contient seront supprimés`
      : "Le message qu’il contient sera supprimé";
  return `${subject} définitivement du serveur, sans passer par la Corbeille. Cette opération ne peut pas être annulée.`;
}

function rulesText(rules: string[]): string {
  const [subject, verb] = rules.length > 1 ? ["Ces règles classent", "pourront"] : ["Cette règle classe", "pourra"];
  return `${subject} des messages dans ce dossier et ne ${verb} plus le faire : ${rules.join(", ")}.`;
}

function consentText(messages: number): string {
  return messages > 1
    ? `Je comprends que ces ${messages} messages seront perdus.`
    : "Je comprends que ce message sera perdu.";
}

function Consequences({ details: { blocked, messages, rules } }: { details: FolderDetails }) {
  if (blocked) return <p>{blocked}</p>;
  return (
    <>
      <strong>{lossText(messages)}</strong>
      {messages > 0 && <Note>Pour conserver ces messages, déplacez-les d’abord vers un autre dossier.</Note>}
      {rules.length > 0 && <Notice tone="warning">{rulesText(rules)}</Notice>}
    </>
  );
}

export function DeleteFolderDialog({ folder, onClose }: { folder: FolderRow; onClose: () => void }) {
  const [details, setDetails] = useState<FolderDetails | "checking" | "unknown">("checking");
  const [understood, setUnderstood] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const check = useCallback(() => {
    setDetails("checking");
    mailSource.folderActions.details(folder).then(setDetails, (failure) => {
      setDetails("unknown");
      setError((earlier) => earlier ?? errorText(failure));
    });
  }, [folder]);
  useEffect(check, [check]);

  const known = typeof details === "object" ? details : null;
  const remove = async (confirmedMessages: number) => {
    setBusy(true);
    setError(null);
    try {
      await mailSource.folderActions.remove(folder, confirmedMessages);
      notify(`Dossier « ${folder.label} » supprimé.`);
      onClose();
    } catch (failure) {
      // Mail may have arrived: the user agrees again, to the new count.
      setError(errorText(failure));
      setUnderstood(false);
      setBusy(false);
      check();
    }
  };

  const actions = known?.blocked ? (
    <Button onClick={onClose}>Fermer</Button>
  ) : (
    <>
      <Button disabled={busy} onClick={onClose}>
        Annuler
      </Button>
      <Button
        variant="danger"
        busy={busy}
        disabled={busy || !known || (known.messages > 0 && !understood)}
        onClick={() => known && void remove(known.messages)}
      >
        {busy ? "Suppression…" : "Supprimer définitivement"}
      </Button>
    </>
  );
  return (
    <Dialog title={`Supprimer le dossier « ${folder.label} » ?`} busy={busy} actions={actions} onCancel={onClose}>
      {details === "checking" && (
        <Notice variant="plain" busy>
          Vérification du contenu du dossier…
        </Notice>
      )}
      {known && <Consequences details={known} />}
      {known && !known.blocked && known.messages > 0 && (
        <Checkbox label={consentText(known.messages)} disabled={busy} checked={understood} onChange={setUnderstood} />
      )}
      {error && <Notice tone="danger">{error}</Notice>}
    </Dialog>
  );
}
