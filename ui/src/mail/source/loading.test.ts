import { describe, expect, it } from "vitest";
import type { MailFolder } from "../../bridge";
import { boxMessages, INBOXES } from "../../records";
import { sampleFolder, sampleSummary } from "../../records/mailSamples";
import { account, fakeCore, later, OFFLINE, startedCore, viewOf } from "./fakeCore";

describe("start", () => {
  it("reads the inbox from the server once, the other folders from the cache, and runs the rules once", async () => {
    const { api, source, state, uids } = fakeCore();
    api.messagesCached.mockResolvedValue(viewOf([sampleSummary(9)]));
    // As the view does when the folders arrive.
    const stop = source.state.subscribe(() => {
      if (state().folders.length === 0) return;
      stop();
      void source.load(INBOXES);
    });
    await source.setAccounts([account("a")]);
    await source.setAccounts([account("a")]);

    expect(api.messages.mock.calls).toEqual([["a", "INBOX", 150]]);
    expect(api.rulesRun).toHaveBeenCalledOnce();
    expect([uids(), uids("a:Projets")]).toEqual([[3, 2, 1], [9]]);
    expect(state().meta.get("a:Projets")?.network).toBe(false);
    expect(state().loading).toBe(false);
  });

  it("recovers from being offline on a forced load, and never passes for an empty mailbox", async () => {
    const { api, source, state, uids } = fakeCore();
    api.folders.mockRejectedValueOnce(OFFLINE).mockRejectedValueOnce("toujours rien");
    await source.setAccounts([account("a")]);
    await source.load(INBOXES);
    expect(state().error).toBe(OFFLINE.message);
    await source.load(INBOXES, true);
    expect(state().error).toBe("toujours rien");
    await source.load(INBOXES, true);
    expect([state().error, uids()]).toEqual([null, [3, 2, 1]]);
  });

  it("drops the answers meant for an earlier account list", async () => {
    const { api, source, state } = fakeCore();
    const stale = later<MailFolder[]>();
    api.folders.mockReturnValueOnce(stale.promise);
    const first = source.setAccounts([account("a")]);
    await source.setAccounts([account("a")]);
    stale.answer([sampleFolder("Ancien")]);
    await first;
    expect(state().folders.map(({ path }) => path)).toEqual(["INBOX", "Archive", "Projets"]);
  });
});

it("forgets the mail of a removed account, favourites included", async () => {
  const { source, state, ids } = await startedCore([account("a"), account("b")]);
  const removed = ids("b:INBOX");
  await source.update(removed, { favorite: true });
  await source.setAccounts([account("a")]);
  expect(boxMessages(state().messages, state().folders, { kind: "unified", role: "favorites" })).toEqual([]);
  expect([[...state().messages.keys()], source.rows(removed)]).toEqual([["a:INBOX"], []]);
});

it("asks again what folders accept when the account changes mode", async () => {
  const { api, source } = await startedCore();
  await source.setAccounts([account("a")]);
  expect(api.folderAccess).toHaveBeenCalledTimes(1);
  await source.setAccounts([account("a", true)]);
  expect(api.folderAccess).toHaveBeenCalledTimes(2);
});

it("answers a burst of new-mail events with one more reload", async () => {
  const { api, source } = await startedCore();
  api.messages.mockClear();
  await Promise.all(["a", "a", "a", "inconnu"].map(source.reload));
  expect(api.messages).toHaveBeenCalledTimes(2);
});

it("keeps unchanged rows and lists, and ids until UIDVALIDITY changes", async () => {
  const { api, source, rows, ids, uids } = await startedCore();
  const before = rows();
  await source.refreshLoaded();
  expect(rows()).toBe(before);

  const messages = [sampleSummary(3), sampleSummary(2, { seen: true }), sampleSummary(4)];
  api.messages.mockResolvedValueOnce(viewOf(messages));
  await source.refreshLoaded();
  expect(uids()).toEqual([4, 3, 2]);
  expect(rows()[1]).toBe(before[0]);
  expect(source.rows(before.map(({ id }) => id)).map(({ unread }) => unread)).toEqual([true, false]);

  const oldIds = ids();
  api.messages.mockResolvedValueOnce(viewOf(messages, { uidValidity: 8 }));
  await source.refreshLoaded();
  expect(source.rows(oldIds)).toEqual([]);
});

it("loads one page beyond what is known, one at a time", async () => {
  const { api, source } = await startedCore();
  api.messages.mockResolvedValue(viewOf([], { known: 420 }));
  await source.refreshLoaded();
  api.messages.mockClear();
  await Promise.all([source.loadMore("a:INBOX"), source.loadMore("a:INBOX")]);
  expect(api.messages.mock.calls).toEqual([["a", "INBOX", 570]]);
});

it("starts a renamed folder empty under its new id", async () => {
  const { api, source, state, toasts } = await startedCore();
  await source.load({ kind: "folder", folderId: "a:Projets" });
  api.folderRename.mockResolvedValue({
    path: "Plans",
    folders: [sampleFolder("Plans")],
    rulesUpdated: 0,
    warning: "!",
  });
  expect(await source.folderActions.rename(state().folders[2]!, "Plans")).toBe("a:Plans");
  expect([state().messages.size, state().meta.size, toasts]).toEqual([0, 0, ["!"]]);
});

it("lists every account's folders again when the user refreshes, keeping the rows of the folders that stay", async () => {
  const { api, source, state, rows } = await startedCore([account("a"), account("b")]);
  const scope = { kind: "folder", folderId: "a:Projets" } as const;
  await source.load(scope);
  const inbox = rows();
  const shared = [sampleFolder("INBOX", "inbox"), sampleFolder("Archive", "archive"), sampleFolder("Projets")];
  api.folders.mockResolvedValueOnce([...shared, sampleFolder("Partage")]).mockRejectedValueOnce(OFFLINE);
  api.folders.mockClear();
  await source.load(scope, true);

  expect(api.folders.mock.calls.map(([id]) => id).sort()).toEqual(["a", "b"]);
  // One list came, the other did not: it stays as it was, and the failure is the messages' to tell, not the list's.
  expect(state().folders.map(({ id }) => id)).toEqual([
    ...["a:INBOX", "a:Archive", "a:Projets", "a:Partage"],
    ...["b:INBOX", "b:Archive", "b:Projets"],
  ]);
  expect([rows(), state().error, state().loading]).toEqual([inbox, null, false]);
  expect(rows()).toBe(inbox);
});

describe("a message sent from a compose window", () => {
  const withSent = () => [sampleFolder("INBOX", "inbox"), sampleFolder("Sent", "sent"), sampleFolder("Projets")];

  it("shows at once in the Sent folder that is on show, from the cache or the server, and in no other", async () => {
    const { api, source, uids } = fakeCore();
    api.folders.mockResolvedValue(withSent());
    api.messagesCached.mockImplementation((_, path) => Promise.resolve(path === "INBOX" ? null : viewOf([])));
    await source.setAccounts([account("a")]);
    api.messages.mockClear();
    api.messages.mockImplementation((_, path) => Promise.resolve(viewOf(path === "Sent" ? [sampleSummary(8)] : [])));

    await source.refreshRole("a", "sent");
    expect(api.messages.mock.calls).toEqual([["a", "Sent", 150]]);
    expect(uids("a:Sent")).toEqual([8]);
  });

  it("reads nothing when the account's Sent folder has never been shown, or it has none", async () => {
    const { api, source } = fakeCore();
    api.folders.mockResolvedValueOnce(withSent());
    await source.setAccounts([account("a"), account("b")]);
    api.messages.mockClear();
    await Promise.all([source.refreshRole("a", "sent"), source.refreshRole("b", "sent")]);
    expect(api.messages).not.toHaveBeenCalled();
  });
});
