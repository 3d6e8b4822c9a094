// A core for the tests of the mail source: it answers from folders held in memory, until a test says otherwise.
import { vi } from "vitest";
import type { CachedFolderView, MessageSummary, MessageView, MoveOutcome } from "../../bridge";
import { sampleFolder, sampleSummary } from "../../records/mailSamples";
import { createMailSource } from "./createMailSource";
import type { MailApi } from "./mailContext";
import type { MailAccount } from "./mailState";

export const OFFLINE = { code: "network", message: "Le serveur ne répond pas." };
export const OPEN_ACCESS = { readOnly: false, supportsMove: true, uidplus: true, keywords: true, customKeywords: true };

export function account(id: string, readOnly = false): MailAccount {
  return { id, displayName: id, email: `${id}@exemple.fr`, readOnly };
}

export function viewOf(messages: MessageSummary[], changes: Partial<CachedFolderView> = {}): CachedFolderView {
  return { uidValidity: 7, total: messages.length, known: messages.length, complete: true, messages, ...changes };
}

export function moveOutcome(changes: Partial<MoveOutcome>): MoveOutcome {
  const target = { targetPath: "Archive", targetLabel: "Archives" };
  return {
    moved: [],
    missing: [],
    failed: [],
    error: null,
    pendingExpunge: false,
    source: null,
    ...target,
    ...changes,
  };
}

/** An answer that comes when the test gives it. */
export function later<Value>() {
  let answer!: (value: Value) => void;
  const promise = new Promise<Value>((resolve) => (answer = resolve));
  return { promise, answer };
}

function fakeApi() {
  const inbox = [3, 2, 1].map((uid) => sampleSummary(uid));
  const folders = [sampleFolder("INBOX", "inbox"), sampleFolder("Archive", "archive"), sampleFolder("Projets")];
  const content = {
    html: null,
    text: "",
    replyTo: [],
    attachments: [],
    blockedRemoteImages: 1,
    remoteImagesLoaded: 0,
    truncated: false,
  };
  const command = <Name extends keyof MailApi>(_: Name, result?: Awaited<ReturnType<MailApi[Name]>>) =>
    vi.fn<MailApi[Name]>().mockResolvedValue(result as never);
  return {
    folders: command("folders", folders),
    folderAccess: command("folderAccess", OPEN_ACCESS),
    folderDetails: command("folderDetails"),
    folderCreate: command("folderCreate"),
    folderRename: command("folderRename"),
    folderDelete: command("folderDelete"),
    messages: vi.fn<MailApi["messages"]>((_, path) => Promise.resolve(viewOf(path === "INBOX" ? inbox : []))),
    messagesCached: command("messagesCached", null),
    history: command("history"),
    historyCancel: command("historyCancel"),
    message: command("message", content as Partial<MessageView> as MessageView),
    openAttachment: command("openAttachment"),
    setFlags: command("setFlags"),
    setKeyword: command("setKeyword"),
    moveMessages: command("moveMessages"),
    rulesRun: command("rulesRun", { scanned: 0, applied: 0, failed: 0, errors: [], blocked: null }),
  };
}

/** A source not yet given its accounts. Each account's inbox holds the UIDs 3, 2 and 1. */
export function fakeCore() {
  const api = fakeApi();
  const toasts: string[] = [];
  const source = createMailSource(api, (text) => toasts.push(text));
  const state = () => source.state.get();
  const rows = (folderId = "a:INBOX") => state().messages.get(folderId) ?? [];
  const ids = (folderId?: string) => rows(folderId).map(({ id }) => id);
  const uids = (folderId?: string) => rows(folderId).map((row) => Number(row.remoteReference.uid));
  return { api, toasts, source, state, rows, ids, uids };
}

export async function startedCore(accounts = [account("a")]) {
  const core = fakeCore();
  await core.source.setAccounts(accounts);
  return core;
}
