import { By } from "selenium-webdriver";
import { expect, it } from "vitest";
import { type Attachment, button, text } from "./support";
import { READER, row } from "./support/mailView";
import { stillMemory } from "./support/memory";
import { png } from "./support/pictures";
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
/** Ten circles, ten of those and so on, five deep: a hundred thousand circles to draw, in 2.8 KB. */
const CIRCLES = (() => {
  let svg = '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="400" ';
  svg += 'height="400"><defs><circle id="l0" cx="200" cy="200" r="100"/>';
  for (let level = 1; level <= 5; level++) {
    svg += `<g id="l${level}">${`<use xlink:href="#l${level - 1}"/>`.repeat(10)}</g>`;
  }
  return `${svg}</defs><use xlink:href="#l5"/></svg>`;
})();
const CIRCLES_FILE = { name: "cercles.svg", type: "image/svg+xml", content: CIRCLES, contentId: "cercles" };
/** 332 KB in a message, 256 million pixels decoded. */
const GREY = png(16_000, 16_000, 1, (row) => row.fill(0x80));
const PHOTO = png(4_000, 3_000, 3, (row, y) => {
  for (let x = 0; x < row.length; x++) row[x] = (x * 7 + y * 3) % 256;
});
const NEWSLETTER_ROW = (n: number) =>
  `<tr><td><img src="https://images.example.invalid/${n}.jpg" width="120" height="80" alt="Article ${n}"></td>` +
  `<td><a href="https://example.invalid/${n}">Article ${n}</a> de la semaine</td></tr>`;
const FOOTER = "Se désabonner de cette lettre.";

interface Heavy {
  subject: string;
  html?: string;
  text?: string;
  attachments?: Attachment[];
  /** Whether the reader says that only the start is shown. */
  cut?: boolean;
  /** What the frame must hold once drawn: a text, or a script that answers true. */
  shows?: string;
  holds?: string;
  /**
   * Whether it may leave more than its share of memory behind: the engine keeps the decoded pictures of the last
   * documents in a cache of its own, which it empties as it sees fit: from 17 MB less to 83 MB more at an opening of the photograph.
   */
  cached?: boolean;
}

// Ten megabytes each, that the web view once took minutes to lay out: one unbroken word, one that runs on through two
// and a half million elements, with and without a file beside it, and fifty thousand copies of one picture. Then what
// a small message can make the web view do: draw a hundred thousand circles, decode a quarter of a billion pixels, or
// read five megabytes of style; and what it must still show.
const HEAVY: Heavy[] = [
  { subject: "Esperluettes", html: OWN_NOTICE + "&amp;".repeat(2_000_000), attachments: [NOTES], cut: true },
  { subject: "Tableau sans fin", html: TABLE, attachments: [NOTES], cut: true },
  { subject: "Tableau seul", html: TABLE, cut: true },
  { subject: "Images sans fin", html: '<img src="cid:logo">'.repeat(50_000), attachments: [LOGO], cut: true },
  { subject: "Texte sans fin", text: "&".repeat(10_000_000), attachments: [NOTES], cut: true },
  {
    subject: "Cercles dans le texte",
    html: `<p>Des cercles :</p><img alt="Cercles" src="data:image/svg+xml;base64,${btoa(CIRCLES)}">`,
    holds: "const image = document.images[0]; return image.alt === 'Cercles' && !image.hasAttribute('src');",
  },
  {
    subject: "Cercles joints",
    html: '<p>Des cercles :</p><img alt="Cercles" src="cid:cercles">',
    attachments: [CIRCLES_FILE],
    holds: "const image = document.images[0]; return image.alt === 'Cercles' && !image.hasAttribute('src');",
  },
  {
    subject: "Gris immense",
    html: '<p>Du gris :</p><img alt="Gris" src="cid:gris">',
    attachments: [{ name: "gris.png", type: "image/png", content: GREY, contentId: "gris" }],
    holds: "return !document.images[0].hasAttribute('src');",
  },
  {
    subject: "Lettre de la semaine",
    html: `<table>${Array.from({ length: 249 }, (_, n) => NEWSLETTER_ROW(n + 1)).join("")}</table><p>${FOOTER}</p>`,
    shows: FOOTER,
  },
  {
    subject: "Styles sans fin",
    html: `<style>${".r{color:#123456}".repeat(300_000)}</style><p>Le corps du message.</p>`,
    cut: true,
    shows: "Le corps du message.",
  },
  {
    subject: "Photo de vacances",
    html: '<p>La photo :</p><img alt="Photo" src="cid:photo">',
    attachments: [{ name: "photo.png", type: "image/png", content: PHOTO, contentId: "photo" }],
    holds: "const image = document.images[0]; return image.complete && image.naturalWidth === 4000;",
    cached: true,
  },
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
        ...HEAVY.map(({ subject, html, text, attachments }) => ({ subject, html, text, attachments })),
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

/** Whether the script answers true in the reader's frame. */
async function frameHolds(script: string): Promise<boolean> {
  const driver = await app.main.driver();
  const [frame] = await driver.findElements(By.css(FRAME.css));
  if (!frame) return false;
  await driver.switchTo().frame(frame);
  try {
    return await app.main.evaluate<boolean>(script);
  } finally {
    await driver.switchTo().defaultContent();
  }
}

/**
 * Clicks the row, scrolling the list until it draws it, since it draws only the rows in sight; the list may scroll
 * back to the selected row in between.
 */
async function open(subject: RegExp): Promise<void> {
  await waitFor(`a click on the row ${String(subject)}`, async () => {
    const [found] = await app.main.findAll(row(subject));
    // A row drawn at the list's edge may lie under its day's heading, where a click would land on that.
    if (found)
      return app.main
        .evaluate(`args[0].scrollIntoView({ block: "center" });`, found)
        .then(() => found.click())
        .then(
          () => true,
          () => false,
        );
    await app.main.evaluate(`let list = document.querySelector("[role=listbox]");
      while (list && list.scrollHeight <= list.clientHeight) list = list.parentElement;
      const atEnd = list && list.scrollTop + list.clientHeight >= list.scrollHeight - 1;
      if (list) list.scrollTop = atEnd ? 0 : list.scrollTop + list.clientHeight / 2;`);
    return false;
  });
}

it("opens each message too heavy to draw whole with the window answering, and gives its memory back", async () => {
  const pid = app.program.pid ?? NaN;
  for (const { subject, html, attachments = [], cut = false, shows, holds, cached = false } of HEAVY) {
    // The second and third times, the message comes from what the reader keeps of the last ones.
    for (const time of ["first", "again", "third"]) {
      await open(/Menu du jour/);
      await waitFor("the menu", async () => (await frameText()) === "Menu de la semaine.");
      await settle(2000);
      const before = await stillMemory(pid);

      const watch = await watchThePage();
      const started = performance.now();
      await open(new RegExp(subject));
      await app.main.find(subjectShown(new RegExp(subject)));
      if (cut) await app.main.find(text(CUT, READER));
      // A picture that it could not show is listed too, as one that has a name always is.
      for (const { name } of attachments) {
        await app.main.find(button(new RegExp(name.replace(".", "\\.")), READER));
      }
      // The detail has come: the frame may be on its way to the new document, but shows nothing of the last one.
      expect(await frameText()).not.toBe("Menu de la semaine.");
      if (html) await waitFor("the start of the message", async () => ((await frameText()) ?? "").length > 0);
      if (shows) await waitFor(`« ${shows} »`, async () => (await frameText())?.includes(shows) ?? false);
      if (holds) await waitFor("the pictures as they should be", () => frameHolds(holds));
      const drawn = Math.round(performance.now() - started);
      // Time for all of it to be laid out and painted.
      await settle(3000);
      const longest = await watch.stop();

      await open(/Menu du jour/);
      await waitFor("the menu", async () => (await frameText()) === "Menu de la semaine.");
      await settle(3000);
      const after = await stillMemory(pid);
      console.info(
        `« ${subject} », ${time}: drawn in ${drawn} ms, the page waited ${longest} ms at most, ` +
          `${Math.round(before)} MB before it, ${Math.round(after)} MB after it`,
      );
      // Under a second on a quiet machine; a minute for some before they were bounded.
      expect(longest).toBeLessThan(2000);
      if (time !== "first" && !cached) expect(after - before).toBeLessThan(100);
    }
  }
}, 900_000);
