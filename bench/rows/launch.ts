import { setTimeout as pause } from "node:timers/promises";
import { isDeepStrictEqual } from "node:util";
import { Background } from "../../tests/e2e/support/processes";
import { EXECUTABLE, type World } from "../../tests/e2e/support/world";
import { type Figure, type Held, median, medians, memoryRows } from "../support/figures";
import { registerCachedAccount } from "../support/history";
import { article, letter } from "../support/html";
import { type Filling, fill } from "../support/messages";
import { built, cpuByProgram, proportionalMemory, stillMemory, withWorld, writtenToDisk } from "../support/programs";
import { type Area, Screen, showsText } from "../support/screen";

const BARE_WINDOW = built("bench/bare-window");
/** Another build, such as today's, against which a change is measured. */
const REFERENCE_EXECUTABLE = process.env.VELMOR_REFERENCE_EXECUTABLE;
const INBOX_SIZE = 1000;
const LARGE_FOLDER_SIZE = 50_000;
const ARTICLES_PER_MESSAGE = 20;
/** What a launch leaves to finish in the background is over by then. */
const SETTLING_MS = 3000;
const newsletters = { html: (number: number) => article(number).repeat(ARTICLES_PER_MESSAGE) };

/** Low in the list of messages, where neither the splash nor a notice writes. */
const LOW_ROWS: Area = { x: 680, y: 860, width: 60, height: 80 };
/** The first heading of the open message, which bears its number. */
const MESSAGE_BODY: Area = { x: 1060, y: 660, width: 120, height: 50 };
/** The count of the list's messages, above it on the right, where "Chargement…" stands while it is read. */
const LIST_COUNT: Area = { x: 890, y: 196, width: 94, height: 20 };
/** Far less than a folder takes to be read, and time enough for "Chargement…" to be drawn whole. */
const LOADING_DRAWN_MS = 50;
/** The account's archive, in the list of folders. */
const ARCHIVE_FOLDER = { x: 440, y: 567 };

/** A user with an inbox of newsletters, in front of an empty screen. */
class Desk {
  constructor(
    private readonly world: World,
    private readonly screen: Screen,
  ) {}

  /** Starts a program and, once it has drawn its text, measures it and ends it. */
  async run<T>(program: string, measure: (launched: { pid: number; milliseconds: number }) => T | Promise<T>) {
    await this.screen.waitUntil(LOW_ROWS, (pixels) => !showsText(pixels));
    const start = performance.now();
    const running = new Background([program], { ...this.screen.display.env, ...this.world.env, TZ: "Europe/Paris" });
    try {
      await this.screen.waitUntil(LOW_ROWS, showsText);
      return await measure({ pid: running.pid ?? NaN, milliseconds: performance.now() - start });
    } finally {
      await running.end("SIGTERM");
      await pause(300); // The web engine's processes end a little later.
    }
  }

  /** Opens the next message as soon as the last one's body is on screen. */
  async readMessages(count: number): Promise<void> {
    for (let read = 0; read < count; read++) {
      const before = this.screen.read(MESSAGE_BODY);
      await this.screen.display.xdotool("key", "Down");
      await this.screen.waitUntil(MESSAGE_BODY, (pixels) => showsText(pixels) && !isDeepStrictEqual(pixels, before));
    }
  }

  /** Clicks a folder, and gives the time until its list has been read again, when its count replaces "Chargement…". */
  async openFolder({ x, y }: { x: number; y: number }): Promise<number> {
    const counted = this.screen.read(LIST_COUNT);
    const start = performance.now();
    await this.screen.display.xdotool("mousemove", x, y, "click", 1);
    await this.screen.waitUntil(LIST_COUNT, (pixels) => !isDeepStrictEqual(pixels, counted));
    await pause(LOADING_DRAWN_MS);
    const loading = this.screen.read(LIST_COUNT);
    await this.screen.waitUntil(LIST_COUNT, (pixels) => !isDeepStrictEqual(pixels, loading));
    return performance.now() - start;
  }
}

interface Mail {
  inbox: number;
  filling?: Filling;
  /** The inbox's messages are read, but for one in that many of its newest ones. */
  unread?: { every: number; among: number };
  /** Other folders, cached as the inbox is. */
  others?: Record<string, number>;
}

function withDesk(
  { inbox, filling, unread, others = {} }: Mail,
  use: (desk: Desk) => Promise<Figure[]>,
): Promise<Figure[]> {
  return withWorld(async (world) => {
    const mailbox = world.servers.mailbox();
    await fill(mailbox, inbox, filling);
    if (unread) {
      const numbers = Array.from(
        { length: Math.ceil(unread.among / unread.every) },
        (_, n) => inbox - n * unread.every,
      );
      await mailbox.imap(
        "SELECT INBOX",
        "STORE 1:* +FLAGS.SILENT (\\Seen)",
        `STORE ${numbers.join(",")} -FLAGS.SILENT (\\Seen)`,
      );
    }
    for (const [folder, size] of Object.entries(others)) await fill(mailbox, size, { folder });
    await registerCachedAccount(world, inbox, others);
    const screen = await Screen.start(world.profile.home);
    return use(new Desk(world, screen)).finally(() => screen.stop());
  });
}

export const launch = () =>
  withDesk({ inbox: INBOX_SIZE, filling: newsletters }, async (desk) => {
    const launching = (program: string) => () => desk.run(program, ({ milliseconds }) => milliseconds);
    const { bare, ours } = await medians(9, { bare: launching(BARE_WINDOW), ours: launching(EXECUTABLE) });
    const reference = { name: "a bare window, to first paint", measured: bare };
    return [{ work: "launch to a drawn inbox", unit: "ms", measured: ours, reference, limit: 1.6 }];
  });

/** What the program holds once a launch or a reading has settled and its memory holds still. */
async function settledMemory({ pid }: { pid: number }): Promise<Held> {
  await pause(SETTLING_MS);
  const owned = await stillMemory(pid);
  return { private: owned, proportional: await proportionalMemory(pid) };
}

/** Launches: a first round, which fills the caches of the system and of the servers, does not count. */
const MEMORY_ROUNDS = { least: 3, most: 9, warmUp: true };
/** Readings take minutes each, and all count: what the system caches moves their time, not their memory. */
const READING_ROUNDS = { least: 2, most: 5, warmUp: false };

export const memory = () =>
  withDesk({ inbox: INBOX_SIZE, filling: newsletters }, async (desk) => {
    const reference = "that bare window";
    const rows = [
      { work: "memory of all processes, with that inbox", reference, limit: 1.3 },
      { work: "the same after opening 500 messages", reference, limit: 1.6 },
    ];
    return memoryRows(rows, MEMORY_ROUNDS, async () => {
      const bare = await desk.run(BARE_WINDOW, settledMemory);
      const inbox = await desk.run(EXECUTABLE, settledMemory);
      const afterReading = await desk.run(EXECUTABLE, async (launched) => {
        await desk.readMessages(500);
        return settledMemory(launched);
      });
      return [
        { measured: inbox, reference: bare },
        { measured: afterReading, reference: bare },
      ];
    });
  });

const SHORT_READING = 50;
const LONG_READING = 2000;

export const reading = () =>
  withDesk({ inbox: LONG_READING + 100, filling: newsletters }, (desk) => {
    // The reference is the same launch, earlier in the reading.
    const rows = [
      {
        work: "memory of all processes after opening 2,000 messages",
        reference: "the same after opening 50",
        limit: 1.15,
      },
    ];
    return memoryRows(rows, READING_ROUNDS, () =>
      desk.run(EXECUTABLE, async (launched) => {
        await desk.readMessages(SHORT_READING);
        const short = await settledMemory(launched);
        await desk.readMessages(LONG_READING - SHORT_READING);
        return [{ measured: await settledMemory(launched), reference: short }];
      }),
    );
  });

/** One in seven of the messages read is unread until then, as in a busy inbox read every day. */
const UNREAD_EVERY = 7;
/** Plain letters, a file attached to one in ten. */
const LETTERS: Filling = { text: letter, attachedEvery: 10 };

/** Reads 2,000 messages of an inbox of 50,000, as a user does who reads yesterday's mail each morning. */
function readLargeInbox(kind: string, filling: Filling): Promise<Figure[]> {
  const mail = { inbox: LARGE_FOLDER_SIZE, filling, unread: { every: UNREAD_EVERY, among: LONG_READING } };
  return withDesk(mail, async (desk) => {
    const written: number[] = [];
    const rows = [
      { work: "memory of all processes after opening 50 of them", reference: "the same before the first", limit: 1.1 },
      { work: "the same after opening 2,000", reference: "the same after opening 50", limit: 1.15 },
    ];
    const memories = await memoryRows(rows, READING_ROUNDS, () =>
      desk.run(EXECUTABLE, async (launched) => {
        const before = await settledMemory(launched);
        const writtenBefore = await writtenToDisk(launched.pid);
        await desk.readMessages(SHORT_READING);
        const short = await settledMemory(launched);
        await desk.readMessages(LONG_READING - SHORT_READING);
        written.push((await writtenToDisk(launched.pid)) - writtenBefore);
        const long = await settledMemory(launched);
        return [
          { measured: short, reference: before },
          { measured: long, reference: short },
        ];
      }),
    );
    const work = `written to disk by all processes, reading 2,000 of 50,000 ${kind} messages`;
    return [{ work, unit: "MB", measured: median(written), limit: 50, rounds: written.length }, ...memories];
  });
}

export async function largeReading(): Promise<Figure[]> {
  return [...(await readLargeInbox("HTML", { html: article })), ...(await readLargeInbox("plain-text", LETTERS))];
}

export const large = () =>
  withDesk({ inbox: LARGE_FOLDER_SIZE }, async (desk) => {
    const launching = (program: string) => () => desk.run(program, ({ milliseconds }) => milliseconds);
    const times = await medians(9, { bare: launching(BARE_WINDOW), ours: launching(EXECUTABLE) });
    const rows = [
      {
        work: "memory of all processes, with an inbox of 50,000 messages",
        reference: "that bare window",
        limit: 1.5,
      },
    ];
    const memories = await memoryRows(rows, MEMORY_ROUNDS, async () => [
      { reference: await desk.run(BARE_WINDOW, settledMemory), measured: await desk.run(EXECUTABLE, settledMemory) },
    ]);
    return [
      {
        work: "launch to a drawn inbox of 50,000 messages",
        unit: "ms",
        measured: times.ours,
        reference: { name: "a bare window, to first paint", measured: times.bare },
        limit: 1.6,
      },
      ...memories,
    ];
  });

export const archive = () => {
  if (!REFERENCE_EXECUTABLE) {
    console.error("archive: VELMOR_REFERENCE_EXECUTABLE names the build to compare with; the row is left out");
    return Promise.resolve([]);
  }
  const reference = REFERENCE_EXECUTABLE;
  return withDesk({ inbox: INBOX_SIZE, others: { Archive: LARGE_FOLDER_SIZE } }, async (desk) => {
    const opening = (program: string) => () =>
      desk.run(program, async () => {
        await pause(SETTLING_MS);
        return desk.openFolder(ARCHIVE_FOLDER);
      });
    const { before, ours } = await medians(9, { before: opening(reference), ours: opening(EXECUTABLE) });
    return [
      {
        work: "opening again a folder of 50,000 messages, to the drawn list",
        unit: "ms",
        measured: ours,
        reference: { name: "the build it was compared with", measured: before },
        limit: 0.8,
      },
    ];
  });
};

const CPU_READING = 300;
/** The first messages read fill the caches of the engine and of the system. */
const CPU_WARMING = 20;
const WEB_PROCESS = "WebKitWebProcess";
const PROGRAM_NAMES: Record<string, string> = {
  velmor: "the program's own process",
  [WEB_PROCESS]: "the web process",
  WebKitNetworkProcess: "the network process",
};

/**
 * The CPU time that each process spends on one message read, the sandbox's helpers aside. The display has no GPU, as
 * a virtual machine or a remote desktop often has none: what the web view draws, the processor draws.
 */
export const readingCpu = () =>
  withDesk({ inbox: CPU_WARMING + CPU_READING + 100, filling: newsletters }, async (desk) => {
    const spent: Record<string, number> = {};
    await desk.run(EXECUTABLE, async ({ pid }) => {
      await pause(SETTLING_MS);
      await desk.readMessages(CPU_WARMING);
      const before = await cpuByProgram(pid);
      await desk.readMessages(CPU_READING);
      for (const [name, after] of Object.entries(await cpuByProgram(pid))) {
        spent[name] = (after - (before[name] ?? 0)) / CPU_READING;
      }
      return 0;
    });
    return Object.entries(PROGRAM_NAMES).map(([name, described]): Figure => ({
      work: `CPU of ${described} for each of ${CPU_READING} messages read, on software GL`,
      unit: "ms",
      measured: spent[name] ?? NaN,
      limit: name === WEB_PROCESS ? 80 : undefined,
    }));
  });
