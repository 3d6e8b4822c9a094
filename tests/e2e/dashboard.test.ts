import { beforeAll, expect, it } from "vitest";
import { button, field, Key, type Query, text, waitFor } from "./support";
import { appForSuite } from "./support/suite";

const today = new Date().toLocaleDateString("sv", { timeZone: "Europe/Paris" }).replaceAll("-", "");

const app = appForSuite({
  prepare: async (world) => {
    const { dav } = world.servers;
    await world.registerAccount();
    await world.servers.mailbox().deliver({ subject: "Sortie au marais" });
    await dav.createCalendar("work", "Travail");
    await dav.putEvent("work", "council", ["SUMMARY:Conseil", `DTSTART:${today}T100000`, `DTEND:${today}T110000`]);
    await dav.createAddressBook("own", "Personnel");
    await dav.putCard("own", "anne", ["FN:Anne Roy", "N:Roy;Anne;;;"]);
    await dav.putCard("own", "bob", ["FN:Bob Zola", "N:Zola;Bob;;;", "TEL;TYPE=CELL:0639981247"]);
  },
});

const panel = (name: string): Query => ({ role: "region", name });
const messagesWidth = async () => Math.round((await (await app.main.find(panel("Messages"))).getRect()).width);

beforeAll(() => app.main.click(button("Tableau de bord")));

it("opens a message, and closes it back to its row", async () => {
  await app.main.find(text("1 non lu"));
  await app.main.click(button(/Sortie au marais/));
  await app.main.find(text("1 message"));
  await app.main.click(text("Sortie au marais", panel("Lecture du message")));
  await app.main.press(Key.ESCAPE);
  await app.main.waitUntilGone(panel("Lecture du message"));
  expect(await app.main.evaluate("return document.activeElement.innerText;")).toContain("Sortie au marais");
});

/** Whether the element is drawn whole, uncut and uncovered. */
async function inSight(query: Query): Promise<boolean> {
  return app.main.evaluate(
    `const [element] = args, { left, top, right, bottom } = element.getBoundingClientRect();
    const corners = [[left + 1, top + 1], [right - 1, top + 1], [left + 1, bottom - 1], [right - 1, bottom - 1]];
    return element.scrollWidth <= element.clientWidth &&
      corners.every(([x, y]) => element.contains(document.elementFromPoint(x, y)));`,
    await app.main.find(query),
  );
}

it("shows the week, and saves an event edited there, the editor leaving the panel's header in sight", async () => {
  await app.main.click(button("Conseil, 10:00 – 11:00"));
  await app.main.click(button("Modifier"));
  expect(await inSight(text("Agenda", panel("Agenda")))).toBe(true);
  expect(await inSight(text(/^\d+( \p{L}+)? – \d+ \p{L}+ \d{4}$/u, panel("Agenda")))).toBe(true);
  await app.main.fill(field("Titre"), "Conseil de classe");
  await app.main.click(button("Enregistrer"));
  await app.main.find(button("Conseil de classe, 10:00 – 11:00"));
  expect(await app.world.servers.dav.items("work")).toEqual([expect.stringContaining("SUMMARY:Conseil de classe")]);
});

it("finds a contact, hands it over to its view, and is found as it was left", async () => {
  await app.main.fill(field("Nom, prénom, adresse"), "zola");
  await app.main.click(button(/Bob Zola/));
  await app.main.find(text("0639981247"));
  await app.main.click(button("Ouvrir dans Contacts"));
  await app.main.find({ css: "[aria-selected=true]", text: /ZOLA Bob/ });
  await app.main.click(button("Tableau de bord"));
  await app.main.find(text("1 / 2"));
});

it("keeps its layout over a restart", async () => {
  const wanted = (await messagesWidth()) - 48;
  const resized = () => waitFor("the column to be resized", async () => (await messagesWidth()) === wanted);
  const splitter = await app.main.find({ role: "separator", name: "Largeur de Messages et de la colonne droite" });
  await app.main.evaluate("args[0].focus();", splitter);
  await app.main.press(Key.ARROW_LEFT, Key.ARROW_LEFT);
  await resized();

  await app.restart();
  await resized();
  await app.main.find(button(/^Conseil de classe/));
  await app.main.click(button("Réinitialiser la disposition"));
  await app.main.find(button("La disposition est déjà celle d’origine."));
});
