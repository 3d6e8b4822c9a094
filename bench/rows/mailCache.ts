import assert from "node:assert/strict";
import { readdir, readFile } from "node:fs/promises";
import { join } from "node:path";
import type { World } from "../../tests/e2e/support";
import type { CachedFolderView } from "../../ui/src/bridge";
import { Core } from "../support/core";
import { type Figure, median, medians, millisecondsOf } from "../support/figures";
import { downloadHistory } from "../support/history";
import { fill } from "../support/messages";
import { withWorld, writtenToDisk } from "../support/programs";
import { Replay } from "../support/replay";

const SIZE = 50_000;

async function listInbox(core: Core): Promise<number> {
  const { answer, milliseconds } = await core.call<CachedFolderView>("mail_cached", { folder: "INBOX" });
  assert.equal(answer.messages.length, SIZE);
  return milliseconds;
}

async function recordHistory(world: World): Promise<Replay> {
  const replay = new Replay(world.servers, "IMAP_TLS_PORT");
  await replay.record(async (port, begin) => {
    const account = world.servers.account();
    const core = await Core.start(world, { ...account, imap: { ...account.imap, port } });
    begin();
    await downloadHistory(core, SIZE);
    await core.stop();
  });
  return replay;
}

export const history = () =>
  withWorld(async (world): Promise<Figure[]> => {
    const mailbox = world.servers.mailbox();
    await Promise.all([fill(mailbox, SIZE), fill(mailbox, 2 * SIZE, { folder: "Archive" })]);
    const replay = await recordHistory(world);

    const peaks: number[] = [];
    const { discarded, single, double } = await medians(5, {
      discarded: () => millisecondsOf(() => replay.playImap()),
      single: async () => {
        const core = await Core.start(world);
        const milliseconds = await downloadHistory(core, SIZE);
        await listInbox(core);
        peaks.push(await core.peakMemory());
        await core.stop();
        return milliseconds;
      },
      double: async () => {
        const core = await Core.start(world);
        return downloadHistory(core, 2 * SIZE, "Archive").finally(() => core.stop());
      },
    });
    return [
      {
        work: "`mail_history`, 50,000 messages",
        unit: "ms",
        measured: single,
        reference: { name: "the same commands, answers discarded", measured: discarded },
        limit: 3,
      },
      {
        work: "`mail_history`, 100,000 messages",
        unit: "ms",
        measured: double,
        reference: { name: "our own 50,000", measured: single },
        limit: 2.3,
      },
      { work: "peak memory of the core, 50,000 fetched and listed", unit: "MB", measured: median(peaks), limit: 200 },
    ];
  });

async function readCacheFile(core: Core): Promise<string> {
  const folder = join(core.dataFolder, "mail-cache");
  const [file = ""] = (await readdir(folder, { recursive: true })).filter((name) => name.endsWith(".json"));
  return readFile(join(folder, file), "utf8");
}

export const cachedFolder = () =>
  withWorld(async (world): Promise<Figure[]> => {
    await fill(world.servers.mailbox(), SIZE);
    const first = await Core.start(world);
    await downloadHistory(first, SIZE);
    await first.stop();
    const content = await readCacheFile(first);

    const { node, ours } = await medians(9, {
      node: () => millisecondsOf(() => JSON.stringify(JSON.parse(content))),
      ours: async () => {
        const core = await first.successor();
        return listInbox(core).finally(() => core.stop());
      },
    });
    const reference = { name: "`JSON.parse` and `JSON.stringify`", measured: node };
    return [{ work: "`mail_cached`, 50,000 rows from disk", unit: "ms", measured: ours, reference, limit: 1 }];
  });

const MARKS = 50;

/** Marks messages of a folder of 50,000 as read, one call each, as opening them does. */
export const marking = () =>
  withWorld(async (world): Promise<Figure[]> => {
    await fill(world.servers.mailbox(), SIZE);
    const core = await Core.start(world);
    try {
      await downloadHistory(core, SIZE);
      const times: number[] = [];
      for (let uid = SIZE; uid > SIZE - MARKS; uid--) {
        const mark = { folder: "INBOX", uids: [uid], flag: "seen", value: true };
        times.push((await core.call("mail_set_flags", mark)).milliseconds);
      }
      return [{ work: "marking one message of 50,000 as read", unit: "ms", measured: median(times), limit: 10 }];
    } finally {
      await core.stop();
    }
  });

const MOVES = 10;
/** Far enough apart for anything that a move sets off, such as the watcher's look at the folder, to be over. */
const MOVE_INTERVAL = 1500;

/** Moves messages of a folder of 50,000 to the Trash, one call each, as Suppr does. */
export const moving = () =>
  withWorld(async (world): Promise<Figure[]> => {
    await fill(world.servers.mailbox(), SIZE);
    const core = await Core.start(world);
    try {
      await downloadHistory(core, SIZE);
      const writtenBefore = await writtenToDisk(core.pid);
      const times: number[] = [];
      for (let uid = SIZE; uid > SIZE - MOVES; uid--) {
        const move = { folder: "INBOX", uids: [uid], target: { role: "trash" } };
        const { answer, milliseconds } = await core.call<{ moved: number[] }>("mail_move", move);
        assert.deepEqual(answer.moved, [uid]);
        times.push(milliseconds);
        await new Promise((resolve) => setTimeout(resolve, MOVE_INTERVAL));
      }
      const written = (await writtenToDisk(core.pid)) - writtenBefore;
      const { answer } = await core.call<CachedFolderView>("mail_cached", { folder: "INBOX" });
      assert.equal(answer.messages.length, SIZE - MOVES);
      return [
        { work: "moving one message of 50,000 to the Trash", unit: "ms", measured: median(times), limit: 20 },
        { work: "written to disk by all processes, ten such moves", unit: "MB", measured: written, limit: 2 },
      ];
    } finally {
      await core.stop();
    }
  });

const OTHER_MARKS = 20;
const OTHER_REMOVALS = 100;

/**
 * Moves and marks messages of a folder of 50,000 while another client, as a phone would, marks an old message a second
 * and removes some, each of which the watcher hears of and the refresh takes into the cache.
 */
export const besideAnotherClient = () =>
  withWorld(async (world): Promise<Figure[]> => {
    const mailbox = world.servers.mailbox();
    await fill(mailbox, SIZE);
    const core = await Core.start(world);
    try {
      await downloadHistory(core, SIZE);
      await core.call("mail_watch_configure", { mode: "auto" });
      await new Promise((resolve) => setTimeout(resolve, MOVE_INTERVAL));
      const writtenBefore = await writtenToDisk(core.pid);
      const flagged = Array.from({ length: OTHER_MARKS }, (_, index) => 100 + index * 97);
      const removed = Array.from({ length: OTHER_REMOVALS }, (_, index) => 20_000 + index);
      const other = async () => {
        for (const [index, uid] of flagged.entries()) {
          const removal = removed.slice(index * 5, index * 5 + 5);
          await mailbox.imap(
            "SELECT INBOX",
            `UID STORE ${uid} +FLAGS (\\Flagged)`,
            `UID STORE ${removal.join(",")} +FLAGS (\\Deleted)`,
            `UID EXPUNGE ${removal.join(",")}`,
          );
          await new Promise((resolve) => setTimeout(resolve, 1000));
        }
      };
      const times: number[] = [];
      const ours = async () => {
        for (let uid = SIZE; uid > SIZE - MOVES; uid--) {
          await core.call("mail_set_flags", { folder: "INBOX", uids: [uid - MOVES], flag: "seen", value: true });
          const move = { folder: "INBOX", uids: [uid], target: { role: "trash" } };
          times.push((await core.call("mail_move", move)).milliseconds);
          await new Promise((resolve) => setTimeout(resolve, 2 * MOVE_INTERVAL));
        }
      };
      await Promise.all([other(), ours()]);
      // The watcher's last look at the folder.
      await new Promise((resolve) => setTimeout(resolve, 2 * MOVE_INTERVAL));
      const written = (await writtenToDisk(core.pid)) - writtenBefore;

      const { answer } = await core.call<CachedFolderView>("mail_cached", { folder: "INBOX" });
      assert.equal(answer.messages.length, SIZE - MOVES - OTHER_REMOVALS);
      assert.equal(answer.total, SIZE - MOVES - OTHER_REMOVALS);
      const flaggedNow = new Set(answer.messages.filter((row) => row.flagged).map((row) => row.uid));
      assert.deepEqual(
        [...flaggedNow].sort((a, b) => a - b),
        flagged,
      );
      return [
        {
          work: "moving one message of 50,000 while another client marks and removes",
          unit: "ms",
          measured: median(times),
          limit: 20,
        },
        {
          work: "written to disk, another client's 20 marks and 100 removals, ten moves",
          unit: "MB",
          measured: written,
          limit: 2,
        },
      ];
    } finally {
      await core.stop();
    }
  });
