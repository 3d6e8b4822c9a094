import { describe, expect, it, vi } from "vitest";
import type { MoveOutcome } from "../../bridge";
import { labelsOf, labelStore, READ_ONLY_NOTICE } from "../../records";
import { account, fakeCore, later, moveOutcome, OFFLINE, OPEN_ACCESS, startedCore } from "./fakeCore";

describe("marks", () => {
  it("show at once, go to the server where they differ, and are taken back flag by flag", async () => {
    const { api, source, rows, ids, toasts } = await startedCore();
    await source.update(ids().slice(0, 1), { unread: false, favorite: true });
    api.setFlags.mockClear().mockResolvedValueOnce(null).mockRejectedValueOnce(OFFLINE);

    const done = source.update(ids(), { unread: false, favorite: true });
    expect(rows().every((row) => row.favorite && !row.unread)).toBe(true);
    await done;
    expect(api.setFlags.mock.calls).toEqual([
      ["a", "INBOX", [2, 1], "seen", true],
      ["a", "INBOX", [2, 1], "flagged", true],
    ]);
    expect(rows().map(({ favorite }) => favorite)).toEqual([true, false, false]);
    expect([rows().some(({ unread }) => unread), toasts]).toEqual([false, [OFFLINE.message]]);
  });

  it("change their own rows alone, and leave every other row and list as the same object", async () => {
    const { api, source, rows, ids, state } = await startedCore([account("a"), account("b")]);
    const before = rows();
    const otherList = rows("b:INBOX");
    const [, middle] = ids();
    api.setFlags.mockRejectedValueOnce(OFFLINE);
    const done = source.update([middle ?? 0], { favorite: true });
    expect(rows().map((row, index) => row === before[index])).toEqual([true, false, true]);
    expect(rows()[1]).toMatchObject({ id: middle, favorite: true });
    await done;
    expect(rows()[1]).toMatchObject({ id: middle, favorite: false });
    expect(rows().map((row, index) => row === before[index])).toEqual([true, false, true]);
    expect(state().messages.get("b:INBOX")).toBe(otherList);
    expect(source.row(middle ?? 0)).toBe(rows()[1]);
  });

  it("leave out the messages of a read-only account, and say so", async () => {
    const { api, source, ids, toasts } = await startedCore([account("a"), account("b", true)]);
    await source.update([...ids("b:INBOX"), ...ids()], { unread: false });
    expect(api.setFlags.mock.calls.map(([accountId]) => accountId)).toEqual(["a"]);
    expect(toasts).toEqual([READ_ONLY_NOTICE]);
  });
});

it("gives the reason for each action that cannot be done", async () => {
  const { api, source, ids } = fakeCore();
  api.folderAccess.mockImplementation((id) => Promise.resolve({ ...OPEN_ACCESS, readOnly: id.startsWith("locked") }));
  await source.setAccounts([account("a"), account("b"), account("locked"), account("locked too", true)]);
  const stateOf = (...accountIds: string[]) => source.actionState(accountIds.flatMap((id) => ids(`${id}:INBOX`)));

  expect(stateOf().flags.reason).toBe("Aucun message sélectionné.");
  expect(stateOf("a", "locked").archive.reason).toBe("Dossier en lecture seule sur le serveur.");
  expect(stateOf("locked", "locked too").flags.reason).toBe(READ_ONLY_NOTICE);
  // The core makes a missing trash at its first use, but no junk folder.
  expect(stateOf("a", "b")).toMatchObject({
    archive: { enabled: true },
    trash: { enabled: true },
    junk: { reason: "Aucun dossier « Indésirables » sur ce compte." },
    move: { enabled: false },
  });
  expect(stateOf("locked too").trash.reason).toBe(READ_ONLY_NOTICE);
});

it("keeps labels on this computer once a server has refused them", async () => {
  const { api, source, rows, ids, toasts } = await startedCore();
  const labels = () => rows().flatMap((row) => labelsOf(row, labelStore.get()));
  api.setKeyword.mockRejectedValue({ code: "keywords_unsupported", message: "Non." });
  await source.setLabel(ids().slice(0, 1), "club", true);
  await source.setLabel(ids().slice(1, 2), "club", true);
  expect(api.setKeyword).toHaveBeenCalledOnce();
  expect(labels()).toMatchObject([{ local: true }, { local: true }]);
  expect(toasts).toHaveLength(1);

  await source.setLabel(ids(), "club", false);
  expect(labels()).toEqual([]);
});

describe("a move", () => {
  it.each([
    [
      { moved: [3, 1], failed: [2] },
      [2],
      "2 messages archivés. 1 message non traité : le serveur ne les a pas déplacés.",
    ],
    [
      { moved: [3], pendingExpunge: true },
      [],
      "1 message archivé. Le serveur les retirera du dossier d’origine lors de sa prochaine purge.",
    ],
    [null, [3, 2, 1], `3 messages non traités : ${OFFLINE.message}`],
  ])("answered by %j leaves %j", async (outcome, left, toast) => {
    const { api, source, ids, uids, toasts } = await startedCore();
    api.messages.mockClear().mockRejectedValue(OFFLINE);
    api.moveMessages.mockReturnValue(outcome ? Promise.resolve(moveOutcome(outcome)) : Promise.reject(OFFLINE));

    const done = source.moveTo(ids().reverse(), "archive");
    expect(uids()).toEqual([]);
    await done;
    expect([uids(), toasts]).toEqual([left, [toast]]);
    expect(api.messages.mock.calls).toEqual([["a", "INBOX", 150]]);
  });

  it("is not undone by a list that the server made before it", async () => {
    const { api, source, ids, uids } = await startedCore();
    api.moveMessages.mockReturnValue(later<MoveOutcome>().promise);
    void source.moveTo(ids().slice(0, 1), { folderId: "a:Projets" });
    await source.refreshLoaded();
    expect(uids()).toEqual([2, 1]);
    expect(api.moveMessages).toHaveBeenCalledWith("a", "INBOX", [3], { path: "Projets" });
  });

  it("lists the account's folders again when the core made the one that took the messages", async () => {
    const { api, source, ids, toasts } = await startedCore();
    api.folders.mockClear();
    api.moveMessages.mockResolvedValue(moveOutcome({ moved: [3], targetPath: "Trash", targetLabel: "Corbeille" }));
    await source.moveTo(ids().slice(0, 1), "trash");
    expect(toasts).toEqual(["1 message mis à la corbeille."]);
    await vi.waitFor(() => expect(api.folders).toHaveBeenCalledWith("a"));
  });
});
