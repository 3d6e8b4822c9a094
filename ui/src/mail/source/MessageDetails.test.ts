import { expect, it } from "vitest";
import { sampleSummary } from "../../records/mailSamples";
import { startedCore, viewOf } from "./fakeCore";

it("tries images again until one loads, then shows them until 30 other messages were opened", async () => {
  const { api, source, rows } = await startedCore();
  api.messages.mockResolvedValue(viewOf(Array.from({ length: 31 }, (_, index) => sampleSummary(index + 1))));
  await source.refreshLoaded();
  const [first, ...others] = rows();
  const imagesShown = async (images: boolean) => (await source.loadDetail(first!, images)).remoteImagesLoaded;

  expect(await imagesShown(true)).toBe(0);
  api.message.mockResolvedValueOnce({ ...(await api.message("a", "INBOX", 1)), remoteImagesLoaded: 1 });
  expect([await imagesShown(true), await imagesShown(false)]).toEqual([1, 1]);

  for (const row of others.slice(1)) await source.loadDetail(row);
  expect(await imagesShown(false)).toBe(1);
  await source.loadDetail(others[0]!);
  expect(await imagesShown(false)).toBe(0);
});
