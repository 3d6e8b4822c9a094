import type { FolderRow } from "./folderRow";
import type { MessageRow } from "./messageRow";
import { searchWords } from "./searchText";

type Rows = readonly MessageRow[];

export type UnifiedRole = "inbox" | "unread" | "all" | "favorites" | "drafts" | "sent";

/** What a message list shows: one folder, or a box that spans the accounts. */
export type MailScope =
  { readonly kind: "folder"; readonly folderId: string } | { readonly kind: "unified"; readonly role: UnifiedRole };

export const INBOXES: MailScope = { kind: "unified", role: "inbox" };

/** The rows of each loaded folder by folder id, every list newest first. */
export type MessageLists = ReadonlyMap<string, Rows>;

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

/** Leaves a message that lies in several of these folders in the first of them only. */
function withoutCopies(lists: Rows[]): Rows[] {
  if (lists.length <= 1) return lists;
  // Looking a Message-ID up costs far less than recording it, so the longest list records only those that it shares.
  const longest = lists.reduce((best, rows) => (rows.length > best.length ? rows : best));
  const homes = new Map<string | undefined, number>();
  for (const rows of [...lists.filter((other) => other !== longest), longest]) {
    const position = lists.indexOf(rows);
    for (const { messageId } of rows) {
      const home = homes.get(messageId);
      if (messageId && (home === undefined ? rows !== longest : position < home)) homes.set(messageId, position);
    }
  }
  return lists.map((rows, position) =>
    position === 0 ? rows : rows.filter(({ messageId }) => (homes.get(messageId) ?? position) === position),
  );
}

/** The rows of a scope, folder by folder. */
function boxLists(messages: MessageLists, folders: readonly FolderRow[], scope: MailScope): Rows[] {
  const role = scope.kind === "unified" ? scope.role : null;
  const lists = boxFolders(folders, scope)
    .map((folder) => messages.get(folder.id) ?? [])
    .map((rows) => (role === "unread" || role === "favorites" ? rows.filter(FILTERS[role]) : rows))
    .filter((rows) => rows.length > 0);
  if (!spansFolders(scope)) return lists;
  const accountIds = new Set(lists.map(([row]) => row?.accountId));
  return [...accountIds].flatMap((id) => withoutCopies(lists.filter(([row]) => row?.accountId === id)));
}

/** The order of every message list. */
export function newestFirst(a: MessageRow, b: MessageRow): number {
  if (a.receivedAt === b.receivedAt) return 0;
  return a.receivedAt > b.receivedAt ? -1 : 1;
}

/** Merges lists that are each newest first; among equal dates, earlier lists come first. */
export function mergeNewestFirst(lists: readonly Rows[]): Rows {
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
export function boxMessages(messages: MessageLists, folders: readonly FolderRow[], scope: MailScope): Rows {
  return mergeNewestFirst(boxLists(messages, folders, scope));
}

const unreadCounts = new WeakMap<Rows, number>();

/** Lists never change, so each is counted once however many places show its count. */
export function unreadCount(rows: Rows): number {
  const count = unreadCounts.get(rows) ?? rows.reduce((sum, row) => (row.unread ? sum + 1 : sum), 0);
  unreadCounts.set(rows, count);
  return count;
}

export function boxUnreadCount(messages: MessageLists, folders: readonly FolderRow[], scope: MailScope): number {
  return boxLists(messages, folders, scope).reduce((sum, rows) => sum + unreadCount(rows), 0);
}

/** The rows that pass the filter and contain every word of the query. */
export function searchMessages(rows: Rows, filter: MessageFilter, query: string): Rows {
  const filtered = filter === "all" ? rows : rows.filter(FILTERS[filter]);
  return searchWords(query).reduce((kept, word) => kept.filter((row) => row.searchable.includes(word)), filtered);
}
