import { clamp, createStore, type Store } from "../../kit";
import {
  boxFolders,
  boxMessages,
  ensureSelected,
  INBOXES,
  keepVisible,
  type ListSelection,
  listSelection,
  type MailScope,
  type MessageFilter,
  type MessageRow,
  type PickModifiers,
  searchMessages,
  selectOnly,
} from "../../records";
import type { MailSource } from "../source/createMailSource";
import type { MailState } from "../source/mailState";
import type { MoveDestination } from "../source/moveMessages";

/** How many more rows each step lets the list scroll through. */
export const ROWS_STEP = 400;

export interface BrowserState {
  readonly scope: MailScope;
  readonly filter: MessageFilter;
  readonly query: string;
  /** The scope's messages that pass the filter and the search. */
  readonly listed: readonly MessageRow[];
  /** How many of them the list offers. */
  readonly shownCount: number;
  readonly selection: ListSelection<number>;
  /** A new object asks the list to scroll to that message. */
  readonly reveal: { readonly id: number } | null;
}

export function sameScope(a: MailScope, b: MailScope): boolean {
  return a.kind === "folder"
    ? b.kind === "folder" && a.folderId === b.folderId
    : b.kind === "unified" && a.role === b.role;
}

/** Where the user stands in the mail during one visit of the view: the scope, the search and the selection. */
export class MailBrowser {
  readonly state: Store<BrowserState>;
  private box: readonly MessageRow[] = [];

  constructor(
    private readonly source: MailSource,
    openedId: number | null,
  ) {
    const start = { scope: INBOXES, filter: "all", query: "", listed: [], reveal: null } as const;
    this.state = createStore<BrowserState>({ ...start, shownCount: ROWS_STEP, selection: selectOnly<number>(null) });
    this.enter(INBOXES, openedId);
  }

  /** Loads the scope and follows the source, until the returned function is called. */
  follow(): () => void {
    let seen = this.source.state.get();
    const stop = this.source.state.subscribe(() => {
      const before = seen;
      seen = this.source.state.get();
      this.onMailChanged(before, seen);
    });
    this.rebuild();
    void this.source.load(this.current.scope);
    return stop;
  }

  get selected(): ReadonlySet<number> {
    return this.current.selection.selected;
  }

  /** Shows a scope, with that message selected. */
  setScope(scope: MailScope, messageId: number | null = null): void {
    if (!sameScope(scope, this.current.scope)) this.enter(scope, messageId);
    void this.source.load(scope);
  }

  showInFolder(message: MessageRow): void {
    this.setScope({ kind: "folder", folderId: message.folderId }, message.id);
  }

  refresh(): void {
    void this.source.load(this.current.scope, true);
  }

  setFilter(filter: MessageFilter): void {
    this.relist({ filter });
  }

  setQuery(query: string): void {
    this.relist({ query });
  }

  showMore(): void {
    this.set({ shownCount: this.current.shownCount + ROWS_STEP });
  }

  pick(id: number, modifiers: PickModifiers): void {
    if (!modifiers.shift && !modifiers.toggle) return this.open(id);
    const ids = this.current.listed.map((row) => row.id);
    this.set({ selection: listSelection(ids, this.current.selection, id, modifiers) });
  }

  /** Selects a message, or none, without marking it read. */
  select(id: number | null): void {
    this.set({ selection: selectOnly(id) });
  }

  /** Makes sure that what follows acts on this message: with the selection if it is part of it, else alone. */
  include(id: number): void {
    const selected = ensureSelected(this.selected, id);
    if (selected !== this.selected) this.set({ selection: { selected, anchor: id } });
  }

  selectAll(): void {
    const { listed } = this.current;
    const selected = new Set<number>();
    for (const row of listed) selected.add(row.id);
    this.set({ selection: { selected, anchor: listed[0]?.id ?? null } });
  }

  /** Opens the message after or before the last one selected. */
  step(direction: 1 | -1): void {
    const { listed } = this.current;
    const next = listed[clamp(this.neighbourIndex(direction), 0, listed.length - 1)];
    if (!next) return;
    this.bringIntoView(next.id);
    this.open(next.id);
  }

  /**
   * Moves messages, and selects the one that takes their place. The selection moves on only past messages that left:
   * those that the server keeps are selected again, unless the user has chosen something else meanwhile.
   */
  move(ids: ReadonlySet<number>, destination: MoveDestination): void {
    const { listed } = this.current;
    const position = listed.findIndex((row) => ids.has(row.id));
    const staying = listed.filter((row) => !ids.has(row.id));
    this.select(staying[Math.min(position, staying.length - 1)]?.id ?? null);
    const moving = this.current.selection;
    void this.source.moveTo(ids, destination).then((stayed) => {
      if (stayed.length === 0 || this.current.selection !== moving) return;
      const kept = new Set(stayed);
      const shown = this.current.listed.filter((row) => kept.has(row.id)).map((row) => row.id);
      const back = shown.length > 0 ? shown : stayed;
      this.set({ selection: { selected: new Set(back), anchor: back[0] ?? null } });
    });
  }

  private get current(): BrowserState {
    return this.state.get();
  }

  private set(changes: Partial<BrowserState>): void {
    this.state.set({ ...this.current, ...changes });
  }

  private enter(scope: MailScope, messageId: number | null): void {
    this.rebuild({ scope, shownCount: ROWS_STEP, selection: selectOnly(messageId), reveal: null });
    if (messageId !== null) this.bringIntoView(messageId);
  }

  private open(id: number): void {
    this.select(id);
    const message = this.source.row(id);
    if (message?.unread && !this.source.isReadOnly(message)) void this.source.update([id], { unread: false });
  }

  private bringIntoView(id: number): void {
    const index = this.current.listed.findIndex((row) => row.id === id);
    const needed = (Math.floor(index / ROWS_STEP) + 1) * ROWS_STEP;
    this.set({ shownCount: Math.max(this.current.shownCount, needed), reveal: { id } });
  }

  private neighbourIndex(direction: 1 | -1): number {
    const { listed } = this.current;
    const [last] = this.source.rows([...this.selected].slice(-1));
    if (!last) return 0;
    const index = listed.indexOf(last);
    if (index >= 0) return index + direction;
    // Reading a message takes it out of a list of unread ones: go on from where it was.
    const newer = listed.findLastIndex((row) => row.receivedAt > last.receivedAt);
    return direction === 1 ? newer + 1 : newer;
  }

  private onMailChanged(before: MailState, { folders, messages }: MailState): void {
    const { scope } = this.current;
    const own = boxFolders(folders, scope);
    if (folders !== before.folders) {
      const gone = scope.kind === "folder" && own.length === 0 && folders.length > 0;
      this.rebuild();
      this.setScope(gone ? INBOXES : scope);
    } else if (own.some(({ id }) => messages.get(id) !== before.messages.get(id))) {
      this.rebuild();
    }
  }

  private rebuild(changes: Partial<BrowserState> = {}): void {
    const { messages, folders } = this.source.state.get();
    this.box = boxMessages(messages, folders, changes.scope ?? this.current.scope);
    this.relist(changes);
  }

  private relist(changes: Partial<BrowserState>): void {
    const { filter, query, selection } = { ...this.current, ...changes };
    const listed = searchMessages(this.box, filter, query);
    // One message stays open when it leaves the list; an action on several must not reach any that is out of sight.
    const ids = () => listed.map((row) => row.id);
    const selected = selection.selected.size > 1 ? keepVisible(selection.selected, ids()) : selection.selected;
    this.set({
      ...changes,
      listed,
      selection: selected === selection.selected ? selection : { ...selection, selected },
    });
  }
}
