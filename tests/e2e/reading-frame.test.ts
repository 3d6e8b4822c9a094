import { By } from "selenium-webdriver";
import { expect, it } from "vitest";
import { button, text } from "./support";
import { READER, row } from "./support/mailView";
import { appForSuite } from "./support/suite";
import { waitFor } from "./support/waiting";

const SAME = "<p>Le même texte, mot pour mot.</p>";
const CUT = "Ce message est trop long pour être affiché en entier.";
const NOTES = { name: "notes.txt", type: "text/plain", content: "Des notes." };
// Ten megabytes each, that the web view once took minutes to lay out: one unbroken word, and one that runs on
// through two and a half million elements.
const HEAVY = [
  { subject: "Esperluettes", html: "&amp;".repeat(2_000_000) },
  { subject: "Tableau sans fin", html: `<table>${"x<b>".repeat(2_600_000)}` },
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
        ...HEAVY.map((heavy) => ({ ...heavy, attachments: [NOTES] })),
        { subject: "Texte sans fin", text: "&".repeat(10_000_000), attachments: [NOTES] },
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
  expect(await app.main.evaluate("return document.querySelectorAll('iframe').length;")).toBe(0);
  expect(await historyLength()).toBe(history);
});

it("shows the start of a message too heavy to lay out, at once, and never under another message's header", async () => {
  for (const { subject } of HEAVY) {
    await app.main.click(row(/Menu du jour/));
    await waitFor("the menu", async () => (await frameState()).first === "Menu de la semaine.");

    const started = performance.now();
    await app.main.click(row(new RegExp(subject)));
    await app.main.find(subjectShown(new RegExp(subject)));
    // The detail has come: the frame may be on its way to the new document, but shows nothing of the last one.
    await app.main.find(button(/notes\.txt/, READER));
    const { shown, first } = await frameState();
    expect(shown && first === "Menu de la semaine.").toBe(false);

    await waitFor("the start of the message", async () => {
      const state = await frameState();
      return state.shown && state.first === CUT;
    });
    // Drawn, and the window answers: the attachments are still there to be opened.
    await app.main.find(button(/notes\.txt/, READER));
    const elapsed = Math.round(performance.now() - started);
    console.info(`« ${subject} », from the click to its start drawn: ${elapsed} ms`);
    // Two or three seconds on a quiet machine, and minutes before the message was bounded.
    expect(elapsed).toBeLessThan(30_000);
  }
});

it("shows the start of a text too long to lay out, at once", async () => {
  const started = performance.now();
  await app.main.click(row(/Texte sans fin/));
  await app.main.find(text(CUT, READER));
  await app.main.find(button(/notes\.txt/, READER));
  const elapsed = Math.round(performance.now() - started);
  console.info(`« Texte sans fin », from the click to its start drawn: ${elapsed} ms`);
  expect(elapsed).toBeLessThan(30_000);
});
