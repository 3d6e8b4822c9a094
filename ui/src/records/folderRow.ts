import type { MailFolder } from "../bridge";

export type FolderRowRole = "inbox" | "sent" | "drafts" | "archive" | "trash" | "junk" | "custom";

export interface FolderRow {
  readonly id: string;
  readonly accountId: string;
  readonly label: string;
  readonly path: string;
  readonly depth: number;
  readonly selectable: boolean;
  readonly role: FolderRowRole;
  /** The server gave it a role. */
  readonly system: boolean;
  /** It only gathers messages of other folders. */
  readonly aggregate: boolean;
  /** No mailbox stands behind it: it only gathers folders, and can hold neither messages nor new folders. */
  readonly unlisted: boolean;
}

export function folderIdOf(accountId: string, path: string): string {
  return `${accountId}:${path}`;
}

export function folderRow(accountId: string, folder: MailFolder): FolderRow {
  const { label, path, depth, selectable, role } = folder;
  const aggregate = role === "all" || role === "flagged";
  return {
    id: folderIdOf(accountId, path),
    accountId,
    label,
    path,
    depth,
    selectable,
    role: aggregate || role === null ? "custom" : role,
    system: role !== null,
    aggregate,
    unlisted: folder.unlisted === true,
  };
}
