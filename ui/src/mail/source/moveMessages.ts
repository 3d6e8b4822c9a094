import { errorText, type MoveOutcome, type MoveTarget } from "../../bridge";
import { counted, folderIdOf, plural } from "../../records";
import type { MoveRole } from "./actionState";
import type { FolderLoader } from "./FolderLoader";
import type { MailContext } from "./mailContext";
import type { FolderBatch } from "./MailStore";

export type MoveDestination = MoveRole | { folderId: string };

type BatchOutcome = Omit<MoveOutcome, "missing">;

function refused({ uids }: FolderBatch, error: unknown): BatchOutcome {
  const outcome = { moved: [], failed: uids, error: errorText(error), pendingExpunge: false };
  return { ...outcome, targetPath: "", targetLabel: "", source: null };
}

/** Lists an account's folders again, for one that the core has made to receive the messages. */
export type FolderListReload = (accountId: string) => Promise<void>;

async function moveBatch(
  { api, store }: MailContext,
  loader: FolderLoader,
  reloadFolders: FolderListReload,
  batch: FolderBatch,
  target: MoveTarget,
  stayed: number[],
) {
  const command = () => api.moveMessages(batch.accountId, batch.path, batch.uids, target);
  const outcome = await store.changeWhile(batch, () => null, command).catch((error) => refused(batch, error));

  const failed = new Set<number | undefined>(outcome.failed);
  const staying = batch.rows.filter((_, index) => failed.has(batch.uids[index]));
  store.restore(batch.folderId, staying);
  stayed.push(...staying.map((row) => row.id));

  // The rows are gone from the list already, and the core tells what the folder counts then: a new list of a large
  // folder would cost far more than the move.
  const source = store.folder(batch.folderId);
  if (source && outcome.source && outcome.failed.length === 0) store.setCounts(source.id, outcome.source);
  else if (source) void loader.refresh(source);
  const destination = store.folder(folderIdOf(batch.accountId, outcome.targetPath));
  if (destination && loader.isServerLoaded(destination.id)) void loader.refresh(destination);
  if (!destination && outcome.targetPath) void reloadFolders(batch.accountId);
  return outcome;
}

function movedText(destination: MoveDestination, outcomes: BatchOutcome[]): string {
  const moved = outcomes.reduce((sum, outcome) => sum + outcome.moved.length, 0);
  if (moved === 0) return "";
  if (destination === "trash") return `${counted(moved, "message")} mis à la corbeille.`;
  if (destination === "archive") return `${counted(moved, "message", "archivé")}.`;
  const label = outcomes.findLast((outcome) => outcome.targetLabel)?.targetLabel ?? "";
  return `${counted(moved, "message", "déplacé")} vers « ${label} ».`;
}

function hasFailed({ failed, error }: BatchOutcome): boolean {
  return failed.length > 0 || !!error;
}

function moveReport(destination: MoveDestination, outcomes: BatchOutcome[]): string {
  const summary = movedText(destination, outcomes);
  const failed = outcomes.reduce((sum, outcome) => sum + outcome.failed.length, 0);
  const error = outcomes.find((outcome) => outcome.error)?.error;
  if (error || failed > 0) {
    const failedText = failed > 0 ? `${counted(failed, "message")} non traité${plural(failed)} : ` : "";
    return `${summary} ${failedText}${error ?? "le serveur ne les a pas déplacés."}`.trim();
  }
  const pending = summary && outcomes.some((outcome) => outcome.pendingExpunge);
  return pending ? `${summary} Le serveur les retirera du dossier d’origine lors de sa prochaine purge.` : summary;
}

function targetOf({ store }: MailContext, destination: MoveDestination): MoveTarget | null {
  if (typeof destination === "string") return { role: destination };
  const path = store.folder(destination.folderId)?.path;
  return path ? { path } : null;
}

/**
 * Takes messages out of their lists at once, puts back those that the server keeps, and reports in one toast.
 * Resolves with the ids of the messages that did not leave their folder.
 */
export async function moveMessages(
  context: MailContext,
  loader: FolderLoader,
  reloadFolders: FolderListReload,
  ids: Iterable<number>,
  destination: MoveDestination,
): Promise<number[]> {
  const { store, notify } = context;
  const rows = store.rows(ids);
  const batches = store.batches(rows);
  if (batches.length === 0) return [];
  const target = targetOf(context, destination);
  if (!target) {
    notify("Le dossier de destination n’est plus disponible.");
    return rows.map((row) => row.id);
  }

  const stayed: number[] = [];
  const outcomes = await Promise.all(
    batches.map((batch) => moveBatch(context, loader, reloadFolders, batch, target, stayed)),
  );
  const report = moveReport(destination, outcomes);
  if (report) notify(report, outcomes.some(hasFailed) ? "error" : "info");
  return stayed;
}
