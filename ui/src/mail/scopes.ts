import { boxFolders, type FolderRow, type MailScope, spansFolders, type UnifiedRole } from "../records";
import type { MailAccount, MailState } from "./source/mailState";

export const BOX_LABELS: Record<UnifiedRole, string> = {
  inbox: "Réception",
  unread: "Non lus",
  all: "Tous les messages",
  favorites: "Favoris",
  drafts: "Brouillons",
  sent: "Envoyés",
};

export function findAccount(
  { accounts }: Pick<MailState, "accounts">,
  id: string | undefined,
): MailAccount | undefined {
  return accounts.find((account) => account.id === id);
}

export function findFolder({ folders }: Pick<MailState, "folders">, id: string): FolderRow | undefined {
  return folders.find((folder) => folder.id === id);
}

/** The name of a scope, and the line that says where it lies. */
export function scopeHeading(state: MailState, scope: MailScope): { title: string; place: string } {
  if (scope.kind === "unified") {
    const place = spansFolders(scope) ? "Tous les dossiers · hors Corbeille et Indésirables" : "Toutes les boîtes";
    return { title: BOX_LABELS[scope.role], place };
  }
  const folder = findFolder(state, scope.folderId);
  return { title: folder?.label ?? "", place: findAccount(state, folder?.accountId)?.displayName ?? "" };
}

/** How many folders of a scope may hold messages that its list lacks. Above 0, the list is partial. */
export function partialFolderCount({ folders, meta }: MailState, scope: MailScope): number {
  if (scope.kind === "folder") return meta.get(scope.folderId)?.complete === false ? 1 : 0;
  if (!spansFolders(scope)) return 0;
  const isKnown = ({ id }: FolderRow) => meta.get(id)?.complete && meta.get(id)?.network;
  return boxFolders(folders, scope).filter((folder) => !isKnown(folder)).length;
}
