import { By } from "selenium-webdriver";
import { expect, it } from "vitest";
import { button, text } from "./support";
import { READER, row } from "./support/mailView";
import { proportionalMemory } from "./support/memory";
import { appForSuite } from "./support/suite";
import { waitFor } from "./support/waiting";

const SAME = "<p>Le même texte, mot pour mot.</p>";
const CUT = "Ce message est trop long pour être affiché en entier.";
const NOTES = { name: "notes.txt", type: "text/plain", content: "Des notes." };
const DISC = '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><circle cx="32" cy="32" r="30"/></svg>';
const LOGO = { name: "logo.svg", type: "image/svg+xml", content: DISC, contentId: "logo" };
/** A message's own notice, which it would hide or show as the reader's. */
const OWN_NOTICE = `<style>p:first-of-type{display:none}</style><p>${CUT}</p>`;
const TABLE = `<table>${"x<b>".repeat(2_600_000)}`;
// Ten megabytes each, that the web view once took minutes to lay out: one unbroken word, one that runs on through two
// and a half million elements, with and without a file beside it, and fifty thousand copies of one picture.
const HEAVY = [
  { subject: "Esperluettes", html: OWN_NOTICE + "&amp;".repeat(2_000_000), attachments: [NOTES] },
  { subject: "Tableau sans fin", html: TABLE, attachments: [NOTES] },
  { subject: "Tableau seul", html: TABLE },
  { subject: "Images sans fin", html: '<img src="cid:logo">'.repeat(50_000), attachments: [LOGO] },
  { subject: "Texte sans fin", text: "&".repeat(10_000_000), attachments: [NOTES] },
];

const app = appForSuite({
  prepare: async (world) => {
    await world.registerAccount();
    await world.servers
      .mailbox()
      .deliver(
        { subject: "Première lettre", html: SAME },
        { subject: "Seconde lettre", html: SAME },
        { subject: "Menu du jour", html: "<p>Menu de la semaine.</p>" },
        { subject: "Texte seul", text: "Rien que du texte." },
        { subject: "Fausse alerte", html: OWN_NOTICE + "<p>Bonjour.</p>" },
        ...HEAVY,
      );
  },
});

const FRAME = { css: 'iframe[title="Contenu du message"]' };

interface FrameState {
  shown: boolean;
  /** The text of the document's first element. */
  first: string | null;
  marked: boolean;
}

/** What the reader's frame holds, shown or not. */
async function frameState(): Promise<FrameState> {
  const driver = await app.main.driver();
  const [frame] = await driver.findElements(By.css(FRAME.css));
  if (!frame) return { shown: false, first: null, marked: false };
  const shown = await frame.isDisplayed();
  await driver.switchTo().frame(frame);
  try {
    return await app.main.evaluate(`return {
      shown: ${shown},
      first: document.body?.firstElementChild?.textContent ?? null,
      marked: document.body?.dataset.read === "oui",
    };`);
  } finally {
    await driver.switchTo().defaultContent();
  }
}

const subjectShown = (subject: RegExp) => ({ role: "heading", name: subject, within: READER });

const historyLength = () => app.main.evaluate<number>("return history.length;");

it("gives each message a document of its own, in one frame whose history never grows", async () => {
  await app.main.click(row(/Première lettre/));
  await waitFor("the first letter", async () => (await frameState()).first === "Le même texte, mot pour mot.");
  const history = await historyLength();
  // What a reader leaves in a document: a mark here, as a scroll position or a selection would be.
  await app.main.inFrame(FRAME, () => app.main.evaluate("document.body.dataset.read = 'oui';"));

  await app.main.click(row(/Seconde lettre/));
  await waitFor("a document of the second letter's own", async () => {
    const { shown, first, marked } = await frameState();
    return shown && !marked && first === "Le même texte, mot pour mot.";
  });

  for (const subject of [/Menu du jour/, /Première lettre/, /Seconde lettre/, /Menu du jour/]) {
    await app.main.click(row(subject));
    await app.main.find(subjectShown(subject));
    await waitFor("the frame shown", async () => (await frameState()).shown);
  }
  await app.main.click(row(/Texte seul/));
  await app.main.find(text("Rien que du texte.", READER));
  // The last message's document is dropped, not kept out of sight.
  expect(await app.main.evaluate(`return document.querySelectorAll('${FRAME.css}').length;`)).toBe(0);
  expect(await historyLength()).toBe(history);
});

/** The longest that the page has had to wait, from now until `stop` is called: as long as a click or a key waits. */
async function watchThePage(): Promise<{ stop: () => Promise<number> }> {
  await app.main.evaluate(`const watch = { last: performance.now(), longest: 0, on: true };
    window.__watch = watch;
    const tick = () => {
      const now = performance.now();
      watch.longest = Math.max(watch.longest, now - watch.last);
      watch.last = now;
      if (watch.on) setTimeout(tick, 10);
    };
    setTimeout(tick, 10);`);
  const stop = () =>
    app.main.evaluate<number>(`const watch = window.__watch;
      watch.on = false;
      return Math.round(Math.max(watch.longest, performance.now() - watch.last));`);
  return { stop };
}

const settle = (milliseconds: number) => new Promise((resolve) => setTimeout(resolve, milliseconds));

/** What the reader's frame shows of its document, or null without a frame; "" while it has no content. */
async function frameText(): Promise<string | null> {
  const driver = await app.main.driver();
  const [frame] = await driver.findElements(By.css(FRAME.css));
  if (!frame) return null;
  await driver.switchTo().frame(frame);
  try {
    return await app.main.evaluate("return document.body?.firstChild ? document.body.innerText || ' ' : '';");
  } finally {
    await driver.switchTo().defaultContent();
  }
}

it("says outside the message's frame that a message is cut, which the message can neither hide nor say", async () => {
  await app.main.click(row(/Fausse alerte/));
  await waitFor("the message, without what it hides", async () => (await frameText()) === "Bonjour.");
  expect(await app.main.findAll(text(CUT, READER))).toHaveLength(0);

  await app.main.click(row(/Esperluettes/));
  expect(await (await app.main.find(text(CUT, READER))).isDisplayed()).toBe(true);
  // The message's style applies to its own document alone, whose first paragraph it hides.
  await waitFor("the start of the message", async () => (await frameText())?.startsWith("&&&") ?? false);
});

it("opens each message too heavy to lay out whole with the window answering, and gives its memory back", async () => {
  const pid = app.program.pid ?? NaN;
  for (const { subject, html, attachments = [] } of HEAVY) {
    // The second time, the message comes from what the reader keeps of the last ones.
    for (const time of ["first", "again"]) {
      await app.main.click(row(/Menu du jour/));
      await waitFor("the menu", async () => (await frameText()) === "Menu de la semaine.");
      await settle(2000);
      const before = await proportionalMemory(pid);

      const watch = await watchThePage();
      const started = performance.now();
      await app.main.click(row(new RegExp(subject)));
      await app.main.find(subjectShown(new RegExp(subject)));
      await app.main.find(text(CUT, READER));
      for (const { name } of attachments.filter((file) => !("contentId" in file))) {
        await app.main.find(button(new RegExp(name), READER));
      }
      // The detail has come: the frame may be on its way to the new document, but shows nothing of the last one.
      expect(await frameText()).not.toBe("Menu de la semaine.");
      if (html) await waitFor("the start of the message", async () => ((await frameText()) ?? "").length > 0);
      const drawn = Math.round(performance.now() - started);
      // Time for all of it to be laid out and painted.
      await settle(3000);
      const longest = await watch.stop();

      await app.main.click(row(/Menu du jour/));
      await waitFor("the menu", async () => (await frameText()) === "Menu de la semaine.");
      await settle(3000);
      const after = await proportionalMemory(pid);
      console.info(
        `« ${subject} », ${time}: drawn in ${drawn} ms, the page waited ${longest} ms at most, ` +
          `${Math.round(before)} MB before it, ${Math.round(after)} MB after it`,
      );
      // Under a second on a quiet machine; a minute for some before they were bounded.
      expect(longest).toBeLessThan(2000);
      if (time === "again") expect(after - before).toBeLessThan(100);
    }
  }
}, 600_000);
