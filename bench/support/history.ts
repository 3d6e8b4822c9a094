import assert from "node:assert/strict";
import { cp } from "node:fs/promises";
import type { World } from "../../tests/e2e/support";
import type { HistoryOutcome } from "../../ui/src/bridge";
import { Core } from "./core";

/** Brings every row of a folder of that size into the cache, and gives the time it took. */
export async function downloadHistory(core: Core, size: number, folder = "INBOX"): Promise<number> {
  const { answer, milliseconds } = await core.call<HistoryOutcome>("mail_history", { folder, job: "1", onProgress: 1 });
  assert.equal(answer.known, size);
  return milliseconds;
}

/** Gives the world's profile its account, with the whole inbox and these other folders cached, as after earlier use. */
export async function registerCachedAccount(
  world: World,
  inboxSize: number,
  others: Record<string, number> = {},
): Promise<void> {
  const core = await Core.start(world);
  await downloadHistory(core, inboxSize);
  for (const [folder, size] of Object.entries(others)) await downloadHistory(core, size, folder);
  await core.stop();
  await cp(core.dataFolder, world.profile.dataFolder, { recursive: true });
  await world.profile.storePassword(core.accountId, world.servers.password);
}
