import { setTimeout as pause } from "node:timers/promises";
import { isDeepStrictEqual } from "node:util";
import { Background } from "../../tests/e2e/support/processes";
import { EXECUTABLE, type World } from "../../tests/e2e/support/world";
import { type Figure, median, medians } from "../support/figures";
import { registerCachedAccount } from "../support/history";
import { article, letter } from "../support/html";
import { type Filling, fill } from "../support/messages";
import { built, cpuByProgram, proportionalMemory, withWorld, writtenToDisk } from "../support/programs";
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
  async run(program: string, measure: (launched: { pid: number; milliseconds: number }) => number | Promise<number>) {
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

async function settledMemory({ pid }: { pid: number }): Promise<number> {
  await pause(SETTLING_MS);
  return proportionalMemory(pid);
}

export const memory = () =>
  withDesk({ inbox: INBOX_SIZE, filling: newsletters }, async (desk) => {
    const { bare, inbox } = await medians(3, {
      bare: () => desk.run(BARE_WINDOW, settledMemory),
      inbox: () => desk.run(EXECUTABLE, settledMemory),
    });
    const afterReading = await desk.run(EXECUTABLE, async (launched) => {
      await desk.readMessages(500);
      return settledMemory(launched);
    });
    const reference = { name: "that bare window", measured: bare };
    return [
      { work: "memory of all processes, with that inbox", unit: "MB", measured: inbox, reference, limit: 1.3 },
      { work: "the same after opening 500 messages", unit: "MB", measured: afterReading, reference, limit: 1.6 },
    ];
  });

const SHORT_READING = 50;
const LONG_READING = 2000;
const READING_ROUNDS = 2;

export const reading = () =>
  withDesk({ inbox: LONG_READING + 100, filling: newsletters }, async (desk) => {
    const after: Record<"short" | "long", number[]> = { short: [], long: [] };
    // The reference is the same launch, earlier in the reading. Two rounds, both counted: a round takes minutes, and
    // what the system caches changes the time of a first one, not the memory.
    for (let round = 0; round < READING_ROUNDS; round++) {
      await desk.run(EXECUTABLE, async (launched) => {
        await desk.readMessages(SHORT_READING);
        after.short.push(await settledMemory(launched));
        await desk.readMessages(LONG_READING - SHORT_READING);
        after.long.push(await settledMemory(launched));
        return 0;
      });
    }
    return [
      {
        work: "memory of all processes after opening 2,000 messages",
        unit: "MB",
        measured: median(after.long),
        reference: { name: "the same after opening 50", measured: median(after.short) },
        limit: 1.15,
      },
    ];
  });

/** One in seven of the messages read is unread until then, as in a busy inbox read every day. */
const UNREAD_EVERY = 7;
/** Plain letters, a file attached to one in ten. */
const LETTERS: Filling = { text: letter, attachedEvery: 10 };

interface LongReading {
  before: number;
  short: number;
  long: number;
  written: number;
}

/** Reads 2,000 messages of an inbox of 50,000, as a user does who reads yesterday's mail each morning. */
async function readLargeInbox(filling: Filling): Promise<LongReading> {
  const measures: LongReading = { before: 0, short: 0, long: 0, written: 0 };
  await withDesk(
    { inbox: LARGE_FOLDER_SIZE, filling, unread: { every: UNREAD_EVERY, among: LONG_READING } },
    async (desk) => {
      await desk.run(EXECUTABLE, async (launched) => {
        measures.before = await settledMemory(launched);
        const writtenBefore = await writtenToDisk(launched.pid);
        await desk.readMessages(SHORT_READING);
        measures.short = await settledMemory(launched);
        await desk.readMessages(LONG_READING - SHORT_READING);
        measures.written = (await writtenToDisk(launched.pid)) - writtenBefore;
        measures.long = await settledMemory(launched);
        return 0;
      });
      return [];
    },
  );
  return measures;
}

export async function largeReading(): Promise<Figure[]> {
  const figures: Figure[] = [];
  for (const [kind, filling] of [
    ["HTML", { html: article }],
    ["plain-text", LETTERS],
  ] as const) {
    const { before, short, long, written } = await readLargeInbox(filling);
    figures.push(
      {
        work: `written to disk by all processes, reading 2,000 of 50,000 ${kind} messages`,
        unit: "MB",
        measured: written,
        limit: 50,
      },
      {
        work: "memory of all processes after opening 50 of them",
        unit: "MB",
        measured: short,
        reference: { name: "the same before the first", measured: before },
        limit: 1.1,
      },
      {
        work: "the same after opening 2,000",
        unit: "MB",
        measured: long,
        reference: { name: "the same after opening 50", measured: short },
        limit: 1.15,
      },
    );
  }
  return figures;
}

export const large = () =>
  withDesk({ inbox: LARGE_FOLDER_SIZE }, async (desk) => {
    const launching = (program: string) => () => desk.run(program, ({ milliseconds }) => milliseconds);
    const times = await medians(9, { bare: launching(BARE_WINDOW), ours: launching(EXECUTABLE) });
    const sizes = await medians(3, {
      bare: () => desk.run(BARE_WINDOW, settledMemory),
      ours: () => desk.run(EXECUTABLE, settledMemory),
    });
    return [
      {
        work: "launch to a drawn inbox of 50,000 messages",
        unit: "ms",
        measured: times.ours,
        reference: { name: "a bare window, to first paint", measured: times.bare },
        limit: 1.6,
      },
      {
        work: "memory of all processes, with an inbox of 50,000 messages",
        unit: "MB",
        measured: sizes.ours,
        reference: { name: "that bare window", measured: sizes.bare },
        limit: 1.5,
      },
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
