import { BOX_LABELS, folderOptions, withParents } from "../../mail";
import type { FolderRow, MailScope } from "../../records";

const BOXES = ["inbox", "favorites", "drafts", "sent"] as const;

export function choiceOf(scope: MailScope): string {
  return scope.kind === "unified" ? scope.role : scope.folderId;
}

export function scopeOf(choice: string): MailScope {
  const role = BOXES.find((box) => box === choice);
  return role ? { kind: "unified", role } : { kind: "folder", folderId: choice };
}

/** The boxes that span the accounts, then each account's folders, each where it lies. */
export function folderChoices(accounts: readonly { id: string; displayName: string }[], folders: readonly FolderRow[]) {
  return [
    { label: "Toutes les boîtes", options: BOXES.map((role) => ({ value: role, label: BOX_LABELS[role] })) },
    ...accounts.map(({ id, displayName }) => ({
      label: displayName,
      options: folderOptions(
        withParents(
          folders.filter((folder) => folder.accountId === id),
          (folder) => folder.selectable,
        ),
        (folder) => folder.id,
      ),
    })),
  ];
}
