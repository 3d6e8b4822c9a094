import { errorText, ignoreFailure, type MailFolder } from "../../bridge";
import { boxFolders, type FolderRow, folderRow, INBOXES, type MailScope } from "../../records";
import type { FolderLoader } from "./FolderLoader";
import type { MailContext } from "./mailContext";
import type { MailAccount } from "./mailState";

export function holdsMessages(folder: FolderRow): boolean {
  return folder.selectable && folder.path !== "";
}

/** Decides which folders to load and when: at start, for a scope, and when the core reports new mail. */
export class AccountLoader {
  /** Counts the account lists, to tell the answers meant for an earlier one. */
  private pass = 0;
  private readonly rulesWereRun = new Set<string>();
  /** The accounts under reload, each with whether another was asked for meanwhile. */
  private readonly reloadAgain = new Map<string, boolean>();
  /** Why the last attempt at an account's folder list failed. */
  private readonly listFailures = new Map<string, string>();

  constructor(
    private readonly context: MailContext,
    private readonly loader: FolderLoader,
  ) {}

  async setAccounts(accounts: readonly MailAccount[]): Promise<void> {
    const { store } = this.context;
    const before = store.state.accounts;
    this.pass++;
    this.listFailures.clear();
    store.setAccounts(accounts);
    store.set({ error: null });
    for (const { id, readOnly } of accounts) {
      if (before.some((old) => old.id === id && old.readOnly !== readOnly)) this.loader.renewAccess(id);
    }
    await Promise.all(accounts.flatMap((account) => [this.start(account.id), this.runRulesOnce(account)]));
  }

  /**
   * Loads the folders of a scope. With `force`, the user asked: every account's folders are listed again, rules run
   * and loaded folders are read again.
   */
  async load(scope: MailScope, force = false): Promise<void> {
    const { store } = this.context;
    if (force) this.listFailures.clear();
    const unlisted = store.state.accounts.map(({ id }) => id).filter((id) => !store.foldersOf(id));
    // An account without its folders must not pass for an empty one.
    store.set({ error: unlisted.map((id) => this.listFailures.get(id)).find(Boolean) ?? null });

    const isFavorites = scope.kind === "unified" && scope.role === "favorites";
    const targets = boxFolders(store.state.folders, isFavorites ? INBOXES : scope).filter(holdsMessages);
    if (!force) return void (await Promise.all(targets.map((folder) => this.loader.loadOnce(folder))));
    const accountIds = [...new Set(targets.map((folder) => folder.accountId))];
    const listed = store.state.accounts.map(({ id }) => id).filter((id) => !unlisted.includes(id));
    await Promise.all([
      ...unlisted.map((id) => this.start(id)),
      ...listed.map((id) => this.relist(id)),
      ...accountIds.map((id) => this.force(id, targets)),
    ]);
  }

  /** Reads the account's folders and inbox again, silently. A burst of calls costs the reload under way and one more. */
  async reload(accountId: string): Promise<void> {
    if (!this.context.store.state.accounts.some(({ id }) => id === accountId)) return;
    if (this.reloadAgain.has(accountId)) return void this.reloadAgain.set(accountId, true);
    try {
      do {
        this.reloadAgain.set(accountId, false);
        this.setFolders(accountId, await this.context.api.folders(accountId));
        const inbox = this.inboxOf(accountId);
        if (inbox) await this.loader.fetch(inbox);
      } while (this.reloadAgain.get(accountId));
    } catch {
      // The next event, or the user, tries again.
    }
    this.reloadAgain.delete(accountId);
  }

  setFolders(accountId: string, folders: readonly MailFolder[]): void {
    const rows = folders.map((folder) => folderRow(accountId, folder));
    this.context.store.setFolders(accountId, rows);
  }

  private inboxOf(accountId: string): FolderRow | undefined {
    return this.context.store.foldersOf(accountId)?.find((folder) => folder.role === "inbox");
  }

  /** Lists the account's folders, then reads its inbox from the server and the others from the cache. */
  private async start(accountId: string): Promise<void> {
    const { api, store } = this.context;
    const pass = this.pass;
    try {
      const folders = await this.loader.showLoading(() => api.folders(accountId));
      if (pass !== this.pass) return;
      this.setFolders(accountId, folders);
    } catch (error) {
      if (pass !== this.pass) return;
      this.listFailures.set(accountId, errorText(error));
      return store.set({ error: errorText(error) });
    }
    const inbox = this.inboxOf(accountId);
    const folders = store.foldersOf(accountId)?.filter(holdsMessages) ?? [];
    await Promise.all(folders.map((folder) => (folder === inbox ? this.loader.loadOnce(folder) : this.recall(folder))));
  }

  /**
   * Lists the account's folders again, for those that another program made or another user shared since. The rows of
   * the folders that stay keep their ids, and with them the selection and the open folder; a failure keeps the list.
   */
  private async relist(accountId: string): Promise<void> {
    const pass = this.pass;
    const folders = await this.loader.showLoading(() => this.context.api.folders(accountId)).catch(ignoreFailure);
    if (folders && pass === this.pass) this.setFolders(accountId, folders);
  }

  /** Shows the folder from the cache, unless the server has answered for it. */
  private async recall(folder: FolderRow): Promise<void> {
    const { api, store } = this.context;
    const pass = this.pass;
    if (this.loader.isServerLoaded(folder.id)) return;
    const view = await api.messagesCached(folder.accountId, folder.path).catch(ignoreFailure);
    if (view && pass === this.pass && !this.loader.isServerLoaded(folder.id)) store.applyView(folder, view, "cache");
  }

  private async force(accountId: string, targets: readonly FolderRow[]): Promise<void> {
    if (await this.rulesApplied(accountId)) void this.loader.refreshLoaded(accountId);
    const own = targets.filter((folder) => folder.accountId === accountId);
    await Promise.all(own.map((folder) => this.loader.load(folder)));
  }

  /** Catches up with the mail that arrived while the program was closed. */
  private async runRulesOnce({ id, readOnly }: MailAccount): Promise<void> {
    if (readOnly || this.rulesWereRun.has(id)) return;
    this.rulesWereRun.add(id);
    if (!(await this.rulesApplied(id))) return;
    await this.reload(id);
    await this.loader.refreshLoaded(id);
  }

  private async rulesApplied(accountId: string): Promise<boolean> {
    const outcome = await this.context.api.rulesRun(accountId).catch(ignoreFailure);
    return outcome !== undefined && outcome.applied > 0;
  }
}
