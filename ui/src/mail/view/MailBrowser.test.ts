import { expect, it, vi } from "vitest";
import type { MoveOutcome } from "../../bridge";
import { sampleFolder, sampleSummary } from "../../records/mailSamples";
import { account, later, moveOutcome, startedCore, viewOf } from "../source/fakeCore";
import { MailBrowser } from "./MailBrowser";

const CLICK = { shift: false, toggle: false };

/** A browser on an inbox whose UIDs run from `count` down to 1. */
async function browse(count = 3, readOnly = false) {
  const core = await startedCore([account("a", readOnly)]);
  core.api.messages.mockResolvedValue(
    viewOf(Array.from({ length: count }, (_, index) => sampleSummary(count - index))),
  );
  await core.source.refreshLoaded();
  const browser = new MailBrowser(core.source, null);
  browser.follow();
  const selected = () => core.source.rows(browser.selected).map((row) => Number(row.remoteReference.uid));
  return { ...core, browser, selected, at: (index: number) => core.ids()[index]! };
}

it("steps past the last row shown, marking read as it goes", async () => {
  const { browser, at, selected, rows } = await browse(1000);
  browser.pick(at(399), CLICK);
  expect(browser.state.get().shownCount).toBe(400);
  browser.step(1);
  expect([selected(), browser.state.get().shownCount]).toEqual([[600], 800]);
  expect(rows().filter((row) => !row.unread)).toHaveLength(2);
});

it("goes on from a message that left the list of unread ones by being read", async () => {
  const { browser, at, selected } = await browse(5);
  browser.setFilter("unread");
  browser.pick(at(2), CLICK);
  expect(selected()).toEqual([3]);
  browser.step(1);
  expect(selected()).toEqual([2]);
  browser.step(-1);
  expect(selected()).toEqual([4]);
});

it("opens a message of a read-only account without a word", async () => {
  const { browser, api, toasts } = await browse(3, true);
  browser.step(1);
  expect([api.setFlags.mock.calls, toasts]).toEqual([[], []]);
});

it.each([
  [[1], [1]],
  [[2], [2]],
  [[0, 1], [1]],
  [[0, 1, 2], []],
])("after moving the rows %j selects %j", async (moved, expected) => {
  const { browser, api, at, selected } = await browse();
  api.moveMessages.mockReturnValue(later<never>().promise);
  browser.move(new Set(moved.map(at)), "archive");
  expect(selected()).toEqual(expected);
});

it.each([
  ["refused", null, [3, 2]],
  ["made in part", [2], [2]],
])("after a move %s, selects again what stayed", async (_, failed, expected) => {
  const { browser, api, at, selected } = await browse();
  const answer = later<MoveOutcome>();
  if (failed) api.moveMessages.mockReturnValue(answer.promise);
  else api.moveMessages.mockRejectedValue({ code: "server_refused", message: "Non." });
  browser.move(new Set([at(0), at(1)]), "archive");
  expect(selected()).toEqual([1]);
  if (failed) answer.answer(moveOutcome({ moved: [3], failed }));
  await vi.waitFor(() => expect(selected()).toEqual(expected));
});

it("leaves the selection that the user made while a refused move was on its way", async () => {
  const { browser, api, at, rows, selected } = await browse();
  const [newest, oldest] = [at(0), at(2)];
  const answer = later<MoveOutcome>();
  api.moveMessages.mockReturnValue(answer.promise);
  browser.move(new Set([newest]), "archive");
  browser.pick(oldest, CLICK);
  answer.answer(moveOutcome({ failed: [3] }));
  await vi.waitFor(() => expect(rows()).toHaveLength(3));
  expect(selected()).toEqual([1]);
});

it("keeps of a multiple selection only what a search still lists", async () => {
  const { browser, selected } = await browse(12);
  browser.selectAll();
  browser.setQuery("message 1");
  browser.setQuery("");
  expect(selected()).toEqual([12, 11, 10, 1]);
});

it("shows a message deep in its folder, and returns to the inbox when that folder goes", async () => {
  const { browser, api, source, rows, selected } = await browse(1000);
  browser.showInFolder(rows()[900]!);
  expect(selected()).toEqual([100]);
  expect(browser.state.get()).toMatchObject({ scope: { folderId: "a:INBOX" }, shownCount: 1200 });

  api.folders.mockResolvedValue([sampleFolder("Autre", "inbox")]);
  await source.reload("a");
  expect(browser.state.get()).toMatchObject({ scope: { role: "inbox" }, shownCount: 400 });
  expect(selected()).toEqual([]);
});
