import { errorText, type HistoryProgress, ignoreFailure } from "../../bridge";
import { type FolderRow, type HistoryPeriod, historySince } from "../../records";
import { holdsMessages } from "./AccountLoader";
import type { MailContext } from "./mailContext";
import { type HistoryJobState, isDownloading } from "./mailState";

/** Downloads the older headers of folders, one download at a time. */
export class HistoryDownload {
  /** The download that may go on. One that is being cancelled is no longer it. */
  private currentJob: string | null = null;

  constructor(private readonly context: MailContext) {}

  async start(targets: readonly FolderRow[], period: HistoryPeriod): Promise<void> {
    const { store, notify } = this.context;
    if (this.currentJob) return notify("Un téléchargement d’historique est déjà en cours.");
    const folders = targets.filter(holdsMessages);
    if (!folders[0]) return;

    const job = (this.currentJob = crypto.randomUUID());
    const folderIds = folders.map((folder) => folder.id);
    const progress = { index: 0, folderLabel: folders[0].label, done: 0, total: 0, fetched: 0 };
    store.set({ history: { job, period, folderIds, ...progress, status: "running" } });
    try {
      await this.download(job, folders, historySince(period));
      this.report(job, { status: this.currentJob === job ? "finished" : "cancelled" });
    } catch (error) {
      this.report(job, { status: "failed", error: errorText(error) });
    }
    if (this.currentJob === job) this.currentJob = null;
  }

  cancel(): void {
    const job = this.currentJob;
    if (!job) return;
    this.currentJob = null;
    this.report(job, { status: "cancelling" });
    this.context.api.historyCancel(job).catch(ignoreFailure);
  }

  dismiss(): void {
    if (!isDownloading(this.context.store.state.history)) this.context.store.set({ history: null });
  }

  private async download(job: string, folders: readonly FolderRow[], since: string | null): Promise<void> {
    let fetched = 0;
    const onProgress = ({ done, total }: HistoryProgress) => this.report(job, { done, total, fetched: fetched + done });
    for (const [index, folder] of folders.entries()) {
      if (this.currentJob !== job) return;
      this.report(job, { index, folderLabel: folder.label, done: 0, total: 0 });
      const outcome = await this.context.api
        .history(folder.accountId, folder.path, since, job, onProgress)
        .catch(async (error) => {
          // The batches before the failure are saved: they are shown, and stay counted by the last progress.
          await this.showCache(folder).catch(ignoreFailure);
          throw error;
        });
      fetched += outcome.fetched;
      this.report(job, { fetched });
      await this.showCache(folder);
      if (outcome.cancelled) return;
    }
  }

  private async showCache(folder: FolderRow): Promise<void> {
    const view = await this.context.api.messagesCached(folder.accountId, folder.path);
    if (view) this.context.store.applyView(folder, view, "cache");
  }

  private report(job: string, changes: Partial<HistoryJobState>): void {
    const { store } = this.context;
    if (store.state.history?.job === job) store.set({ history: { ...store.state.history, ...changes } });
  }
}
