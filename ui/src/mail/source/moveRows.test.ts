import { expect, it } from "vitest";
import { sampleSummary } from "../../records/mailSamples";
import { later, moveOutcome, startedCore, viewOf } from "./fakeCore";

it.each([
  ["moved", { moved: [2] }],
  ["no longer there", { missing: [2] }],
])(
  "drops a message %s and leaves every other row the same object, once the folder is listed again too",
  async (_, outcome) => {
    const { api, source, rows, ids, uids } = await startedCore();
    const [newest, , oldest] = rows();
    const listed = later<ReturnType<typeof viewOf>>();
    api.messages.mockClear().mockReturnValue(listed.promise);
    api.moveMessages.mockResolvedValue(moveOutcome(outcome));

    await source.moveTo([ids()[1] ?? 0], "archive");
    expect(uids()).toEqual([3, 1]);
    expect(rows()).toEqual([newest, oldest]);
    const list = rows();

    // What the core answers is made anew, as a folder read from its cache is.
    listed.answer(viewOf([sampleSummary(3), sampleSummary(1)]));
    await expect.poll(() => api.messages.mock.results.length).toBe(1);
    await listed.promise;
    expect(rows()).toBe(list);
    expect(rows()[0]).toBe(newest);
    expect(rows()[1]).toBe(oldest);
  },
);

it("takes the counts that the core answers a move with, and lists the folder no more", async () => {
  const { api, source, state, ids, uids } = await startedCore();
  api.messages.mockClear();
  const counts = { total: 40_001, known: 2, complete: false };
  api.moveMessages.mockResolvedValue(moveOutcome({ moved: [2], source: counts }));

  await source.moveTo([ids()[1] ?? 0], "trash");
  expect(uids()).toEqual([3, 1]);
  expect(state().meta.get("a:INBOX")).toEqual({ ...counts, network: true });
  expect(api.messages).not.toHaveBeenCalled();
});
