import { setTimeout as pause } from "node:timers/promises";
import { isDeepStrictEqual } from "node:util";
import { Background } from "../../tests/e2e/support/processes";
import { EXECUTABLE, type World } from "../../tests/e2e/support/world";
import { type Figure, medians } from "../support/figures";
import { registerCachedAccount } from "../support/history";
import { article } from "../support/html";
import { fill } from "../support/messages";
import { built, proportionalMemory, withWorld } from "../support/programs";
import { type Area, Screen, showsText } from "../support/screen";

const BARE_WINDOW = built("bench/bare-window");
const INBOX_SIZE = 1000;
const ARTICLES_PER_MESSAGE = 20;
/** What a launch leaves to finish in the background is over by then. */
const SETTLING_MS = 3000;

/** Low in the list of messages, where neither the splash nor a notice writes. */
const LOW_ROWS: Area = { x: 680, y: 860, width: 60, height: 80 };
/** The first heading of the open message, which bears its number. */
const MESSAGE_BODY: Area = { x: 1060, y: 660, width: 120, height: 50 };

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
}

function withDesk(use: (desk: Desk) => Promise<Figure[]>): Promise<Figure[]> {
  return withWorld(async (world) => {
    await fill(world.servers.mailbox(), INBOX_SIZE, { html: (number) => article(number).repeat(ARTICLES_PER_MESSAGE) });
    await registerCachedAccount(world, INBOX_SIZE);
    const screen = await Screen.start(world.profile.home);
    return use(new Desk(world, screen)).finally(() => screen.stop());
  });
}

export const launch = () =>
  withDesk(async (desk) => {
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
  withDesk(async (desk) => {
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
