import { expect, it } from "vitest";
import type { HistoryOutcome } from "../../bridge";
import { sampleSummary } from "../../records/mailSamples";
import { later, OFFLINE, startedCore, viewOf } from "./fakeCore";

const outcome = (fetched: number, cancelled = false) => ({ fetched, cancelled, remaining: 0, known: 0, present: 0 });
const progress = (done: number) => ({ folder: "", done, total: 900, known: 0, present: 0 });

it("counts and shows what a failed download had saved", async () => {
  const { api, source, state, uids } = await startedCore();
  api.messagesCached.mockResolvedValue(viewOf([sampleSummary(8)]));
  api.history.mockResolvedValueOnce(outcome(40)).mockImplementationOnce((...[, , , , onProgress]) => {
    onProgress(progress(500));
    return Promise.reject(OFFLINE);
  });
  await source.startHistory(state().folders, "all");
  expect(state().history).toMatchObject({ status: "failed", error: OFFLINE.message, index: 1, fetched: 540 });
  expect([uids("a:Archive"), uids("a:Projets")]).toEqual([[8], []]);
});

it("runs one download at a time, and lets the next start while the last is being cancelled", async () => {
  const { api, source, state, toasts } = await startedCore();
  const slow = later<HistoryOutcome>();
  api.history.mockReturnValueOnce(slow.promise).mockResolvedValue(outcome(2));
  const cancelled = source.startHistory(state().folders, "all");
  await source.startHistory(state().folders, "all");
  expect(toasts).toEqual(["Un téléchargement d’historique est déjà en cours."]);

  source.cancelHistory();
  source.dismissHistory();
  expect(state().history?.status).toBe("cancelling");
  expect(api.historyCancel).toHaveBeenCalledWith(state().history?.job);

  await source.startHistory(state().folders, "3months");
  api.history.mock.calls[0]?.[4](progress(300));
  slow.answer(outcome(300, true));
  await cancelled;
  expect(state().history).toMatchObject({ status: "finished", fetched: 6 });
  expect(api.history).toHaveBeenCalledTimes(4);
});
