import { type ReactNode, useEffect, useRef, useState } from "react";
import { errorText } from "../../bridge";
import { Button, Dialog, Field, Notice, Select, TextInput, useStore } from "../../kit";
import { type FolderRow, moveFolderColour } from "../../records";
import { mailSource } from "../mailSource";
import { findAccount, findFolder } from "../scopes";
import { type MailBrowser, sameScope } from "../view/MailBrowser";
import { canHoldSubfolders } from "./folderRules";
import { folderOptions, withParents } from "./folderTree";

const MAX_NAME_LENGTH = 200;
const ROOT = "";

interface NameDialogProps {
  title: string;
  confirmLabel: string;
  /** The name that would change nothing. */
  currentName?: string;
  save: (name: string) => Promise<void>;
  onClose: () => void;
  /** Further fields. */
  children?: (busy: boolean) => ReactNode;
}

function NameDialog({ title, confirmLabel, currentName = "", save, onClose, children }: NameDialogProps) {
  const [name, setName] = useState(currentName);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const field = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (busy) return;
    field.current?.focus();
    field.current?.select();
  }, [busy]);

  const ready = !busy && name.trim() !== "" && name.trim() !== currentName;
  const confirm = () => {
    if (!ready) return;
    setBusy(true);
    setError(null);
    save(name).then(onClose, (failure) => {
      setError(errorText(failure));
      setBusy(false);
    });
  };
  const actions = (
    <>
      <Button disabled={busy} onClick={onClose}>
        Annuler
      </Button>
      <Button variant="primary" busy={busy} disabled={!ready} onClick={confirm}>
        {busy ? "Enregistrement…" : confirmLabel}
      </Button>
    </>
  );
  return (
    <Dialog title={title} busy={busy} actions={actions} onConfirm={confirm} onCancel={onClose}>
      <Field label="Nom">
        <TextInput
          ref={field}
          placeholder="Syndicats"
          maxLength={MAX_NAME_LENGTH}
          spellCheck={false}
          disabled={busy}
          value={name}
          onChange={setName}
        />
      </Field>
      {children?.(busy)}
      {error && <Notice tone="danger">{error}</Notice>}
    </Dialog>
  );
}

interface FolderDialogProps {
  browser: MailBrowser;
  onClose: () => void;
}

export function CreateFolderDialog(props: FolderDialogProps & { accountId: string; parent: FolderRow | null }) {
  const { browser, accountId, parent, onClose } = props;
  const mail = useStore(mailSource.state);
  const [parentId, setParentId] = useState(parent?.id ?? ROOT);
  const places = [
    { value: ROOT, label: `À la racine de ${findAccount(mail, accountId)?.displayName ?? ""}` },
    ...folderOptions(
      withParents(
        mail.folders.filter((folder) => folder.accountId === accountId),
        (folder) => folder.path !== "" && canHoldSubfolders(folder),
      ),
      ({ id }) => id,
      ({ folder, offered }) => `${offered ? "Dans " : ""}${folder.label}`,
    ),
  ];
  const create = async (name: string) => {
    const folderId = await mailSource.folderActions.create(accountId, findFolder(mail, parentId) ?? null, name);
    browser.setScope({ kind: "folder", folderId });
  };
  return (
    <NameDialog title="Nouveau dossier" confirmLabel="Créer" save={create} onClose={onClose}>
      {(busy) => (
        <Field label="Emplacement">
          <Select options={places} disabled={busy} value={parentId} onChange={setParentId} />
        </Field>
      )}
    </NameDialog>
  );
}

export function RenameFolderDialog({ browser, folder, onClose }: FolderDialogProps & { folder: FolderRow }) {
  const rename = async (name: string) => {
    // Asked now: once the old name is gone, the browser falls back to the inbox.
    const wasShown = sameScope(browser.state.get().scope, { kind: "folder", folderId: folder.id });
    const folderId = await mailSource.folderActions.rename(folder, name);
    moveFolderColour(folder.id, folderId);
    if (wasShown) browser.setScope({ kind: "folder", folderId });
  };
  return (
    <NameDialog
      title={`Renommer « ${folder.label} »`}
      confirmLabel="Renommer"
      currentName={folder.label}
      save={rename}
      onClose={onClose}
    />
  );
}
