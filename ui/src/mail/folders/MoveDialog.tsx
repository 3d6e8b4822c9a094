import { useState } from "react";
import { Button, Dialog, EntryHeading, Note, PlainEntry, SearchField, useStore } from "../../kit";
import type { FolderRow } from "../../records";
import { mailSource } from "../mailSource";
import { locationsOf } from "../source/actionState";
import { FolderEntry } from "./FolderEntry";
import { FOLDER_ICONS } from "./folderIcons";
import { withParents } from "./folderTree";
import styles from "./MoveDialog.module.css";

interface MoveDialogProps {
  /** Messages of one account. */
  ids: ReadonlySet<number>;
  onPick: (folderId: string) => void;
  /** Called however the dialog ends. */
  onClose: () => void;
}

export function MoveDialog({ ids, onPick, onClose }: MoveDialogProps) {
  const folders = useStore(mailSource.state, (state) => state.folders);
  const [origins] = useState(() => locationsOf(mailSource.rows(ids)));
  const [query, setQuery] = useState("");
  const wanted = query.trim().toLowerCase();
  const lines = withParents(
    folders.filter((folder) => folder.accountId === origins[0]?.accountId),
    (folder) =>
      folder.selectable &&
      !origins.some(({ folderId }) => folderId === folder.id) &&
      folder.label.toLowerCase().includes(wanted),
  );
  const choices = lines.filter(({ offered }) => offered).map(({ folder }) => folder);

  const pick = (folder: FolderRow | undefined) => {
    if (!folder) return;
    onClose();
    onPick(folder.id);
  };
  return (
    <Dialog
      title={ids.size > 1 ? `Déplacer ${ids.size} messages vers…` : "Déplacer le message vers…"}
      actions={<Button onClick={onClose}>Annuler</Button>}
      onConfirm={() => pick(choices[0])}
      onCancel={onClose}
    >
      <SearchField autoFocus placeholder="Rechercher un dossier" value={query} onChange={setQuery} />
      <div className={styles.folders}>
        {lines.map(({ folder, offered }) =>
          offered ? (
            <FolderEntry
              key={folder.id}
              icon={FOLDER_ICONS[folder.role]}
              label={folder.label}
              depth={folder.depth}
              onClick={() => pick(folder)}
            />
          ) : folder.selectable ? (
            <PlainEntry key={folder.id} icon={FOLDER_ICONS[folder.role]} label={folder.label} depth={folder.depth} />
          ) : (
            <EntryHeading key={folder.id} label={folder.label} depth={folder.depth} />
          ),
        )}
        {choices.length === 0 && <Note className={styles.none}>Aucun dossier disponible.</Note>}
      </div>
    </Dialog>
  );
}
