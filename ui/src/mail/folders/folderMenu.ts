import { FolderPlus, History, Palette, Pencil, Trash } from "lucide-react";
import type { MenuItem } from "../../kit";
import { type FolderRow, READ_ONLY_NOTICE } from "../../records";
import { mailSource } from "../mailSource";
import { findAccount } from "../scopes";
import type { MailVisit } from "../view/MailVisit";
import type { MailDialog } from "../view/overlays";
import { canHoldSubfolders, isSystemFolder } from "./folderRules";

const SYSTEM_FOLDER_HINT = "Dossier système : il ne peut être ni renommé ni supprimé.";

export function folderMenu(visit: MailVisit, folder: FolderRow): MenuItem[] {
  const { accountId } = folder;
  const opens = (dialog: MailDialog, refusal?: string) => ({
    disabled: refusal !== undefined,
    hint: refusal,
    onSelect: () => visit.dialog.set(dialog),
  });
  const readOnly = findAccount(mailSource.state.get(), accountId)?.readOnly ? READ_ONLY_NOTICE : undefined;
  const fixed = readOnly ?? (isSystemFolder(folder) ? SYSTEM_FOLDER_HINT : undefined);

  const items: (MenuItem | false)[] = [
    { label: "Couleur du dossier…", icon: Palette, ...opens({ kind: "folderColour", folder }) },
    folder.selectable && {
      label: "Télécharger l’historique…",
      icon: History,
      ...opens({ kind: "history", folders: [folder] }),
    },
    canHoldSubfolders(folder) && {
      label: "Nouveau sous-dossier…",
      icon: FolderPlus,
      ...opens({ kind: "createFolder", accountId, parent: folder }, readOnly),
    },
    "separator",
    { label: "Renommer…", icon: Pencil, ...opens({ kind: "renameFolder", folder }, fixed) },
    { label: "Supprimer…", icon: Trash, danger: true, ...opens({ kind: "deleteFolder", folder }, fixed) },
  ];
  return items.filter((item) => item !== false);
}
