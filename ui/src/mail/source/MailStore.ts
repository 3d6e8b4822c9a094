import type { CachedFolderView, FolderAccess, SourceCounts } from "../../bridge";
import { createStore } from "../../kit";
import {
  type FolderRow,
  mergeNewestFirst,
  MessageIdRegistry,
  type MessageRow,
  messageRow,
  newestFirst,
  rowIsCurrent,
} from "../../records";
import { EMPTY_MAIL_STATE, type MailAccount, type MailState } from "./mailState";

/** What an action makes of a row: another row, or none. */
export type RowChange = (row: MessageRow) => MessageRow | null;

/** The messages of one folder that one command acts on. */
export interface FolderBatch {
  readonly accountId: string;
  readonly path: string;
  readonly folderId: string;
  readonly rows: MessageRow[];
  /** In the order of `rows`. */
  readonly uids: number[];
}

interface PendingChange {
  readonly ids: ReadonlySet<number>;
  readonly change: RowChange;
}

function withEntry<Value>(map: ReadonlyMap<string, Value>, key: string, value: Value): ReadonlyMap<string, Value> {
  return map.get(key) === value ? map : new Map(map).set(key, value);
}

function keepEntries<Value>(map: ReadonlyMap<string, Value>, keys: ReadonlySet<string>): ReadonlyMap<string, Value> {
  const kept = [...map].filter(([key]) => keys.has(key));
  return kept.length === map.size ? map : new Map(kept);
}

function changeRows(rows: readonly MessageRow[], { ids, change }: PendingChange): MessageRow[] {
  return rows.map((row) => (ids.has(row.id) ? change(row) : row)).filter((row) => row !== null);
}

/** Where the row stands in a list that is newest first, found by its date; -1 when it is not there. */
function positionOf(rows: readonly MessageRow[], row: MessageRow): number {
  let low = 0;
  for (let high = rows.length; low < high;) {
    const middle = (low + high) >> 1;
    if (newestFirst(rows[middle] ?? row, row) < 0) low = middle + 1;
    else high = middle;
  }
  for (let at = low; rows[at]?.receivedAt === row.receivedAt; at++) if (rows[at] === row) return at;
  return -1;
}

/**
 * Holds the mail state and keeps it coherent: only listed folders have rows, every list is newest first, and a row or
 * a list that did not change stays the same object, so that what views derive from it need not be made again.
 * It calls nothing.
 */
export class MailStore {
  readonly published = createStore(EMPTY_MAIL_STATE);
  readonly registry = new MessageIdRegistry();
  /** Ids are dense, and an array finds 100,000 of them several times faster than a map. */
  private readonly rowsById: (MessageRow | undefined)[] = [];
  private readonly folderLists = new Map<string, readonly FolderRow[]>();
  private readonly pending = new Set<PendingChange>();

  get state(): MailState {
    return this.published.get();
  }

  set(changes: Partial<MailState>): void {
    this.published.set({ ...this.state, ...changes });
  }

  row(id: number): MessageRow | undefined {
    return this.rowsById[id];
  }

  /** The rows of those ids that are still in a list. */
  rows(ids: Iterable<number>): MessageRow[] {
    const rows = [];
    for (const id of ids) {
      const row = this.rowsById[id];
      if (row) rows.push(row);
    }
    return rows;
  }

  folder(folderId: string): FolderRow | undefined {
    return this.state.folders.find((folder) => folder.id === folderId);
  }

  /** Undefined until the server has listed them. */
  foldersOf(accountId: string): readonly FolderRow[] | undefined {
    return this.folderLists.get(accountId);
  }

  batches(rows: readonly MessageRow[]): FolderBatch[] {
    const batches = new Map<string, FolderBatch>();
    for (const row of rows) {
      const address = this.registry.addressOf(row.id);
      if (!address) continue;
      const { accountId, path, uid } = address;
      const batch = batches.get(row.folderId) ?? { accountId, path, folderId: row.folderId, rows: [], uids: [] };
      batches.set(row.folderId, batch);
      batch.rows.push(row);
      batch.uids.push(uid);
    }
    return [...batches.values()];
  }

  setAccounts(accounts: readonly MailAccount[]): void {
    for (const accountId of this.folderLists.keys()) {
      if (!accounts.some((account) => account.id === accountId)) this.folderLists.delete(accountId);
    }
    this.publishFolders(accounts);
  }

  setFolders(accountId: string, folders: readonly FolderRow[]): void {
    if (!this.state.accounts.some((account) => account.id === accountId)) return;
    this.folderLists.set(accountId, folders);
    this.publishFolders(this.state.accounts);
  }

  setAccess(folderId: string, access: FolderAccess): void {
    if (this.folder(folderId)) this.set({ access: withEntry(this.state.access, folderId, access) });
  }

  dropAccess(folderId: string): void {
    const access = new Map(this.state.access);
    if (access.delete(folderId)) this.set({ access });
  }

  /** Replaces the folder's list by what the core answered. */
  applyView(folder: FolderRow, view: CachedFolderView, origin: "server" | "cache"): void {
    if (!this.folder(folder.id)) return;
    const { total, known, complete } = view;
    const network = origin === "server" || (this.state.meta.get(folder.id)?.network ?? false);
    const rows = [...this.pending].reduce(changeRows, this.rowsOfView(folder, view));
    this.setList(folder.id, rows, { meta: withEntry(this.state.meta, folder.id, { total, known, complete, network }) });
  }

  /** Takes the counts of a folder that only lost rows, which its list has lost already. */
  setCounts(folderId: string, counts: SourceCounts): void {
    const meta = this.state.meta.get(folderId);
    if (meta) this.set({ meta: withEntry(this.state.meta, folderId, { ...meta, ...counts }) });
  }

  /** Changes those rows alone, found where they stand: the others stay as they were, and nothing walks the list. */
  change({ folderId, rows }: FolderBatch, change: RowChange): void {
    const list = this.state.messages.get(folderId);
    if (!list) return;
    let next: (MessageRow | null)[] | null = null;
    let removed = false;
    for (const { id } of rows) {
      const row = this.rowsById[id];
      const position = row ? positionOf(list, row) : -1;
      if (!row || position < 0) continue;
      const changed = change(row);
      next ??= list.slice();
      next[position] = changed;
      this.rowsById[id] = changed ?? undefined;
      removed ||= changed === null;
    }
    if (!next) return;
    const changed = removed ? next.filter((row) => row !== null) : (next as MessageRow[]);
    this.set({ messages: withEntry(this.state.messages, folderId, changed) });
  }

  /**
   * Shows a change at once and until the server has answered `command`. A list asked for earlier may arrive in
   * between: it gets the change too, or a message just archived would come back for a moment.
   */
  async changeWhile<Result>(batch: FolderBatch, change: RowChange, command: () => Promise<Result>): Promise<Result> {
    const pending = { ids: new Set(batch.rows.map((row) => row.id)), change };
    this.pending.add(pending);
    this.change(batch, change);
    try {
      return await command();
    } finally {
      this.pending.delete(pending);
    }
  }

  /** Puts rows that were taken out of a folder's list back in their place. */
  restore(folderId: string, rows: readonly MessageRow[]): void {
    const list = this.state.messages.get(folderId);
    const missing = rows.filter((row) => !this.rowsById[row.id]).sort(newestFirst);
    if (list) this.setList(folderId, mergeNewestFirst([list, missing]));
  }

  private rowsOfView({ accountId, path }: FolderRow, { uidValidity, messages }: CachedFolderView): MessageRow[] {
    const idOf = this.registry.idsOf(accountId, path, uidValidity);
    const rows = messages.map((summary) => {
      const id = idOf(summary.uid);
      const known = this.rowsById[id];
      return known && rowIsCurrent(known, summary) ? known : messageRow(id, accountId, path, uidValidity, summary);
    });
    // The core's order is nearly always ours already, which is far cheaper to check than to sort.
    const sorted = rows.every((row, index) => newestFirst(rows[index - 1] ?? row, row) <= 0);
    return sorted ? rows : rows.sort(newestFirst);
  }

  private setList(folderId: string, rows: readonly MessageRow[], alongWith: Partial<MailState> = {}): void {
    const previous = this.state.messages.get(folderId);
    const changed = this.reindex(previous ?? [], rows);
    const messages = withEntry(this.state.messages, folderId, previous && !changed ? previous : rows);
    this.set({ ...alongWith, messages });
  }

  /** Updates the index for the stretch in which two lists differ, and tells whether there is one. */
  private reindex(previous: readonly MessageRow[], next: readonly MessageRow[]): boolean {
    const shorter = Math.min(previous.length, next.length);
    let head = 0;
    while (head < shorter && previous[head] === next[head]) head++;
    let tail = 0;
    while (head + tail < shorter && previous[previous.length - 1 - tail] === next[next.length - 1 - tail]) tail++;
    for (const row of previous.slice(head, previous.length - tail)) this.rowsById[row.id] = undefined;
    for (const row of next.slice(head, next.length - tail)) this.rowsById[row.id] = row;
    return head + tail < Math.max(previous.length, next.length);
  }

  /** Publishes the folders of these accounts, and forgets all about any other folder. */
  private publishFolders(accounts: readonly MailAccount[]): void {
    const folders = accounts.flatMap((account) => this.folderLists.get(account.id) ?? []);
    const listed = new Set(folders.map((folder) => folder.id));
    const { messages, meta, access } = this.state;
    for (const [folderId, rows] of messages) if (!listed.has(folderId)) this.reindex(rows, []);
    this.set({
      accounts,
      folders,
      messages: keepEntries(messages, listed),
      meta: keepEntries(meta, listed),
      access: keepEntries(access, listed),
    });
  }
}
