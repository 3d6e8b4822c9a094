import type { FolderRow } from "./folderRow";
import type { MessageRow } from "./messageRow";
import { searchWords } from "./searchText";

export type UnifiedRole = "inbox" | "unread" | "all" | "favorites" | "drafts" | "sent";

/** What a message list shows: one folder, or a box that spans the accounts. */
export type MailScope =
  { readonly kind: "folder"; readonly folderId: string } | { readonly kind: "unified"; readonly role: UnifiedRole };

export const INBOXES: MailScope = { kind: "unified", role: "inbox" };

/** The rows of each loaded folder by folder id, every list newest first. */
export type MessageLists = ReadonlyMap<string, readonly MessageRow[]>;

export type MessageFilter = "all" | "unread" | "favorites" | "attachments";

const FILTERS: Record<Exclude<MessageFilter, "all">, (row: MessageRow) => boolean> = {
  unread: (row) => row.unread,
  favorites: (row) => row.favorite,
  attachments: (row) => row.hasAttachments,
};

/** Whether the scope is "Non lus" or "Tous les messages", the boxes that reach into nearly every folder. */
export function spansFolders(scope: MailScope): boolean {
  return scope.kind === "unified" && (scope.role === "unread" || scope.role === "all");
}

function belongsToBox(folder: FolderRow, role: UnifiedRole): boolean {
  const discarded = folder.role === "trash" || folder.role === "junk";
  const ordinary = folder.selectable && !folder.aggregate && !discarded;
  switch (role) {
    case "all":
      return ordinary;
    case "unread":
      return ordinary && folder.role !== "drafts" && folder.role !== "sent";
    case "favorites":
      return !discarded;
    default:
      return folder.role === role;
  }
}

/** The folders from which a scope takes its rows. */
export function boxFolders(folders: readonly FolderRow[], scope: MailScope): FolderRow[] {
  return folders.filter((folder) =>
    scope.kind === "folder" ? folder.id === scope.folderId : belongsToBox(folder, scope.role),
  );
}

/** Leaves a message that lies in several folders of one account in the first of them only. */
function withoutCopies(lists: (readonly MessageRow[])[]): (readonly MessageRow[])[] {
  const byAccount = new Map<string | undefined, Set<string | undefined>>();
  return lists.map((rows, index) => {
    const accountId = rows[0]?.accountId;
    const met = byAccount.get(accountId) ?? new Set();
    byAccount.set(accountId, met);
    const fresh = met.size === 0 ? rows : rows.filter((row) => !met.has(row.messageId));
    const hasLaterFolder = lists.slice(index + 1).some((later) => later[0]?.accountId === accountId);
    if (hasLaterFolder) for (const row of fresh) if (row.messageId) met.add(row.messageId);
    return fresh;
  });
}

/** The rows of a scope, folder by folder. */
function boxLists(messages: MessageLists, folders: readonly FolderRow[], scope: MailScope): (readonly MessageRow[])[] {
  const role = scope.kind === "unified" ? scope.role : null;
  const lists = boxFolders(folders, scope)
    .map((folder) => messages.get(folder.id) ?? [])
    .map((rows) => (role === "unread" || role === "favorites" ? rows.filter(FILTERS[role]) : rows))
    .filter((rows) => rows.length > 0);
  return spansFolders(scope) ? withoutCopies(lists) : lists;
}

/** The order of every message list. */
export function newestFirst(a: MessageRow, b: MessageRow): number {
  if (a.receivedAt === b.receivedAt) return 0;
  return a.receivedAt > b.receivedAt ? -1 : 1;
}

/** Merges lists that are each newest first; among equal dates, earlier lists come first. */
export function mergeNewestFirst(lists: readonly (readonly MessageRow[])[]): readonly MessageRow[] {
  if (lists.length <= 1) return lists[0] ?? [];
  const half = lists.length >> 1;
  const left = mergeNewestFirst(lists.slice(0, half));
  const right = mergeNewestFirst(lists.slice(half));
  const merged: MessageRow[] = [];
  for (let l = 0, r = 0; ;) {
    const a = left[l];
    const b = right[r];
    if (!a || !b) return merged.concat(left.slice(l), right.slice(r));
    if (a.receivedAt >= b.receivedAt) {
      merged.push(a);
      l++;
    } else {
      merged.push(b);
      r++;
    }
  }
}

/** The rows of a folder or unified box, newest first. */
export function boxMessages(
  messages: MessageLists,
  folders: readonly FolderRow[],
  scope: MailScope,
): readonly MessageRow[] {
  return mergeNewestFirst(boxLists(messages, folders, scope));
}

const unreadCounts = new WeakMap<readonly MessageRow[], number>();

/** Lists never change, so each is counted once however many places show its count. */
export function unreadCount(rows: readonly MessageRow[]): number {
  const count = unreadCounts.get(rows) ?? rows.reduce((sum, row) => (row.unread ? sum + 1 : sum), 0);
  unreadCounts.set(rows, count);
  return count;
}

export function boxUnreadCount(messages: MessageLists, folders: readonly FolderRow[], scope: MailScope): number {
  return boxLists(messages, folders, scope).reduce((sum, rows) => sum + unreadCount(rows), 0);
}

/** The rows that pass the filter and contain every word of the query. */
export function searchMessages(
  rows: readonly MessageRow[],
  filter: MessageFilter,
  query: string,
): readonly MessageRow[] {
  const filtered = filter === "all" ? rows : rows.filter(FILTERS[filter]);
  return searchWords(query).reduce((kept, word) => kept.filter((row) => row.searchable.includes(word)), filtered);
}
