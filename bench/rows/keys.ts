import { setTimeout as pause } from "node:timers/promises";
import { App, field, Key, type Page } from "../../tests/e2e/support";
import { DIALOG, listCount, READER, row } from "../../tests/e2e/support/mailView";
import { type Figure, median, medians } from "../support/figures";
import { registerCachedAccount } from "../support/history";
import { fill } from "../support/messages";

const SEARCH = field("Rechercher dans les messages");
/** What a key leaves to finish, such as a message's download, is over by then. */
const SETTLING_MS = 150;

/** A message posted from an animation frame arrives once that frame has been laid out and painted. */
const TIME_NEXT_KEY = `window.keyToPaint = new Promise((resolve) => {
  addEventListener("keydown", function time(event) {
    if (event.key === "Control") return;
    removeEventListener("keydown", time, true);
    const start = performance.now(), { port1, port2 } = new MessageChannel();
    port1.onmessage = () => resolve(performance.now() - start);
    requestAnimationFrame(() => port2.postMessage(null));
  }, true);
});`;

async function timeKey(page: Page, ...keys: string[]): Promise<number> {
  await pause(SETTLING_MS);
  await page.evaluate(TIME_NEXT_KEY);
  await page.press(...keys);
  return page.evaluate<number>("return keyToPaint;").finally(() => pause(SETTLING_MS));
}

/** Each checks that its key did its work, and leaves the list as it found it. */
const GESTURES: Record<string, (page: Page, size: number) => Promise<number>> = {
  "a letter of search": async (page, size) => {
    await page.click(SEARCH);
    // A letter that some messages have and others lack, so that every row must be read and the list changes.
    const milliseconds = await timeKey(page, "j");
    await page.waitUntilGone(listCount(`${size} non lus`));
    await page.press(Key.BACK_SPACE);
    await page.evaluate("document.activeElement.blur();");
    return milliseconds;
  },
  "select all": async (page, size) => {
    const milliseconds = await timeKey(page, Key.CONTROL, "a");
    await page.find(listCount(`${size} sélectionnés`));
    await page.press(Key.ESCAPE);
    return milliseconds;
  },
  "next message": async (page) => {
    const milliseconds = await timeKey(page, Key.ARROW_DOWN);
    await page.find({ text: "Bonjour." });
    return milliseconds;
  },
};

function appWithInbox(size: number, text?: (number: number) => string): App {
  return new App({
    storage: "mdbox",
    prepare: async (world) => {
      await fill(world.servers.mailbox(), size, { text });
      await registerCachedAccount(world, size);
    },
  });
}

export async function keyPresses(): Promise<Figure[]> {
  const [small, large] = [appWithInbox(1000), appWithInbox(50_000)];
  try {
    await Promise.all([small.start(), large.start()]);
    await small.main.find(listCount("1000 non lus"));
    await large.main.find(listCount("50000 non lus"));
    const figures: Figure[] = [];
    for (const [name, gesture] of Object.entries(GESTURES)) {
      const times = await medians(11, {
        small: () => gesture(small.main, 1000),
        large: () => gesture(large.main, 50_000),
      });
      figures.push({
        work: `key to paint, 50,000 rows: ${name}`,
        unit: "ms",
        measured: times.large,
        reference: { name: "the same with 1,000 rows", measured: times.small },
        limit: 3,
      });
    }
    return figures;
  } finally {
    await Promise.all([small.stop(), large.stop()]);
  }
}

const DELETIONS = 20;
/** What the core and the page do after a move, such as the watcher's look at the folder, is over by then. */
const DELETION_INTERVAL_MS = 1500;
const textOf = (number: number) => `Texte du message ${number}.`;

/** Resolves once a text that shows `expected` has been laid out and painted, timed from the next Enter. */
const TIME_TO_TEXT = (expected: string) => `window.keyToText = new Promise((resolve) => {
  addEventListener("keydown", function time(event) {
    if (event.key !== "Enter") return;
    removeEventListener("keydown", time, true);
    const start = performance.now(), { port1, port2 } = new MessageChannel();
    port1.onmessage = () => resolve(performance.now() - start);
    const shows = (node) => (node.textContent ?? "").includes(${JSON.stringify(expected)});
    const observer = new MutationObserver((records) => {
      if (!records.some((record) => shows(record.target))) return;
      observer.disconnect();
      requestAnimationFrame(() => port2.postMessage(null));
    });
    observer.observe(document.body, { subtree: true, childList: true, characterData: true });
  }, true);
});`;

/**
 * Suppr on the open message of an inbox of 50,000, confirmed at once: from the key that confirms to the painted text of
 * the next message, which the reader then opens.
 */
export async function deleteKey(): Promise<Figure[]> {
  const size = 50_000;
  const app = appWithInbox(size, textOf);
  try {
    await app.start();
    const page = app.main;
    await page.find(listCount(`${size} non lus`));
    await page.click(row(new RegExp(`numéro ${size - 1}(?!\\d)`)));
    await page.find({ text: textOf(size - 1), within: READER });
    const times: number[] = [];
    for (let deleted = size - 1; deleted >= size - 1 - DELETIONS; deleted--) {
      await pause(DELETION_INTERVAL_MS);
      await page.evaluate(TIME_TO_TEXT(textOf(deleted - 1)));
      await page.press(Key.DELETE);
      await page.find(DIALOG);
      await page.press(Key.ENTER);
      times.push(await page.evaluate<number>("return keyToText;"));
      await page.find({ text: textOf(deleted - 1), within: READER });
    }
    // The first, which fills the caches of the system and of the page, does not count.
    const counted = times.slice(1).toSorted((a, b) => a - b);
    const tenth = counted[Math.ceil(counted.length * 0.9) - 1] ?? NaN;
    return [
      { work: "Suppr to the next message's text, 50,000 rows", unit: "ms", measured: median(counted), limit: 263 },
      { work: "the same, 90th percentile", unit: "ms", measured: tenth, limit: 331 },
    ];
  } finally {
    await app.stop();
  }
}
