import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { type AccountConfig, api, type DavSnapshot } from "../bridge";
import { accountState } from "./accounts";
import { davErrors, davRefreshesRunning, davSnapshots, refreshDav } from "./davRefresh";
import { deleteEvents } from "./davWrites";

function account(id: string, caldav: boolean, carddav: boolean) {
  return {
    id,
    displayName: id.toUpperCase(),
    caldav: { enabled: caldav },
    carddav: { enabled: carddav },
  } as AccountConfig;
}

/** A snapshot recognised by its `syncedAt`. */
function snapshot(mark: string, errors: string[] = []) {
  return { calendars: [{}], addressBooks: [], errors, syncedAt: mark } as unknown as DavSnapshot;
}

const shown = (accountId: string) => davSnapshots.get().get(accountId)?.syncedAt;

beforeEach(() => {
  davSnapshots.set(new Map());
  accountState.set({ status: "loaded", accounts: [account("a", true, false), account("b", false, true)] });
  vi.spyOn(api, "davCached").mockImplementation((_, start) => Promise.resolve(snapshot(`cached ${start}`)));
});

afterEach(() => vi.restoreAllMocks());

it("keeps the week on show when the answer for an earlier one comes late", async () => {
  let answerFirstWeek: ((answer: DavSnapshot) => void) | undefined;
  vi.spyOn(api, "davSync")
    .mockImplementationOnce(() => new Promise((resolve) => (answerFirstWeek = resolve)))
    .mockResolvedValueOnce(snapshot("synced week 2"));

  const firstWeek = refreshDav("calendar", "week 1", "");
  await vi.waitUntil(() => answerFirstWeek);
  expect(shown("a")).toBe("cached week 1");
  await refreshDav("calendar", "week 2", "");
  expect(davRefreshesRunning.get()).toBe(1);

  answerFirstWeek?.(snapshot("synced week 1", ["périmé"]));
  await firstWeek;
  expect([shown("a"), shown("b")]).toEqual(["synced week 2", undefined]);
  expect(davErrors.get()).toEqual([]);
  expect(davRefreshesRunning.get()).toBe(0);
});

it("keeps the cache of an account that fails, and names the account in each error line", async () => {
  vi.spyOn(api, "davSync")
    .mockRejectedValueOnce({ message: "Hors ligne." })
    .mockResolvedValueOnce(snapshot("synced", ["Carnet : refusé"]));
  await refreshDav("both", "now", "");
  expect([shown("a"), shown("b")]).toEqual(["cached now", "synced"]);
  expect(davErrors.get()).toEqual(["A : Hors ligne.", "B : Carnet : refusé"]);
});

it("goes on deleting after a failure, then refreshes the week that is on show by then", async () => {
  vi.spyOn(api, "davSync").mockImplementation((_, start) => Promise.resolve(snapshot(`synced ${start}`)));
  vi.spyOn(api, "davDeleteEvent").mockRejectedValueOnce({ message: "Modifié ailleurs." }).mockResolvedValue(null);
  const events = ["1", "2", "3"].map((resourceId) => ({ accountId: "a", calendarId: "c", resourceId, etag: "e" }));
  await refreshDav("calendar", "week 1", "");
  const deletion = deleteEvents(events);
  await refreshDav("calendar", "week 2", "");
  expect(await deletion).toEqual({ deleted: 2, errors: ["Modifié ailleurs."] });
  expect(vi.mocked(api.davSync).mock.calls.map(([, start]) => start)).toEqual(["week 1", "week 2", "week 2"]);
});
