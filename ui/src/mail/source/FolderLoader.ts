import { errorText, type FolderRole, ignoreFailure } from "../../bridge";
import type { FolderRow } from "../../records";
import type { MailContext } from "./mailContext";

export const PAGE_SIZE = 150;

/** The ways of bringing one folder's list, and what the folder accepts, from the core into the store. */
export class FolderLoader {
  private readonly limits = new Map<string, number>();
  private readonly firstLoads = new Set<string>();
  private readonly accessRequests = new Set<string>();
  private loadsShown = 0;

  constructor(private readonly context: MailContext) {}

  isServerLoaded(folderId: string): boolean {
    return this.context.store.state.meta.get(folderId)?.network ?? false;
  }

  /** Runs `work` under the loading state. */
  async showLoading<Result>(work: () => Promise<Result>): Promise<Result> {
    const count = (step: number) => this.context.store.set({ loading: (this.loadsShown += step) > 0 });
    count(+1);
    try {
      return await work();
    } finally {
      count(-1);
    }
  }

  /** Reads the folder from the server. A failure is the caller's. */
  async fetch(folder: FolderRow): Promise<void> {
    const { api, store } = this.context;
    store.applyView(folder, await api.messages(folder.accountId, folder.path, this.limitOf(folder)), "server");
  }

  /** Reads the folder from the server in the user's sight: loading state, and any failure above the list. */
  async load(folder: FolderRow): Promise<void> {
    try {
      await this.showLoading(() => this.fetch(folder));
      void this.requestAccess(folder);
    } catch (error) {
      this.context.store.set({ error: errorText(error) });
    }
  }

  /** Loads the folder unless the server has answered for it, or is about to. */
  async loadOnce(folder: FolderRow): Promise<void> {
    if (this.isServerLoaded(folder.id) || this.firstLoads.has(folder.id)) return;
    this.firstLoads.add(folder.id);
    await this.load(folder);
    this.firstLoads.delete(folder.id);
  }

  /** Reads the folder from the server, silently. */
  refresh(folder: FolderRow): Promise<void> {
    return this.fetch(folder).catch(ignoreFailure);
  }

  /** Refreshes the folders already read from the server: those of one account, or all. */
  async refreshLoaded(accountId?: string): Promise<void> {
    const { store } = this.context;
    const folders = accountId === undefined ? store.state.folders : (store.foldersOf(accountId) ?? []);
    await Promise.all(folders.filter(({ id }) => this.isServerLoaded(id)).map((folder) => this.refresh(folder)));
  }

  /** Reads again, silently, the account's folder of that role, which something outside the view has changed, if shown. */
  async refreshRole(accountId: string, role: FolderRole): Promise<void> {
    const { store } = this.context;
    const folder = store.foldersOf(accountId)?.find((each) => each.role === role);
    if (folder && store.state.meta.has(folder.id)) await this.refresh(folder);
  }

  async loadMore(folderId: string): Promise<void> {
    const { store, notify } = this.context;
    const folder = store.folder(folderId);
    if (!folder || store.state.loadingMore !== null) return;
    this.limits.set(folderId, Math.max(this.limitOf(folder), store.state.meta.get(folderId)?.known ?? 0) + PAGE_SIZE);
    store.set({ loadingMore: folderId });
    await this.fetch(folder).catch((error) => notify(errorText(error), "error"));
    store.set({ loadingMore: null });
  }

  /** What a folder accepts depends on the account's mode: it is asked again when that changes. */
  renewAccess(accountId: string): void {
    for (const folder of this.context.store.foldersOf(accountId) ?? []) {
      this.context.store.dropAccess(folder.id);
      this.accessRequests.delete(folder.id);
      if (this.isServerLoaded(folder.id)) void this.requestAccess(folder);
    }
  }

  private limitOf(folder: FolderRow): number {
    return this.limits.get(folder.id) ?? PAGE_SIZE;
  }

  private async requestAccess({ id, accountId, path }: FolderRow): Promise<void> {
    const { api, store } = this.context;
    if (store.state.access.has(id) || this.accessRequests.has(id)) return;
    this.accessRequests.add(id);
    const access = await api.folderAccess(accountId, path).catch(ignoreFailure);
    this.accessRequests.delete(id);
    if (access) store.setAccess(id, access);
  }
}
