import { expect, test } from "vitest";
import { button, field, Key, text, waitFor } from "./support";
import { appForSuite } from "./support/suite";

/** The day that many days from today, as iCalendar writes it. */
function day(offset: number): string {
  const today = new Date();
  const date = new Date(Date.UTC(today.getFullYear(), today.getMonth(), today.getDate() + offset));
  return date.toISOString().slice(0, 10).replaceAll("-", "");
}

const timed = (title: string, offset: number, hour: number) => [
  `SUMMARY:${title}`,
  `DTSTART:${day(offset)}T${hour}0000`,
  `DTEND:${day(offset)}T${hour + 1}0000`,
];

const app = appForSuite({
  prepare: async (world) => {
    const { dav } = world.servers;
    await dav.createCalendar("own", "Personnel");
    await dav.createCalendar("shared-school", "Collège");
    await dav.putEvent("own", "choir", [...timed("Chorale", -21, 10), "RRULE:FREQ=WEEKLY;COUNT=10"]);
    await dav.putEvent("shared-school", "board", timed("Conseil", 0, 15));
    // Beside the choir's 10:00, so that both take half a day's width.
    await dav.putEvent("own", "science", [
      "SUMMARY:Sciences 6e D",
      `DTSTART:${day(0)}T100000`,
      `DTEND:${day(0)}T113000`,
    ]);
    await world.registerAccount();
  },
});
const dialog = { role: "dialog" };
const menuItem = (name: string) => ({ role: "menuitem", name });

async function onServer(calendar: string, line: string): Promise<string[]> {
  return (await app.world.servers.dav.items(calendar)).filter((item) => item.includes(line));
}

async function save(): Promise<void> {
  await app.main.click(button("Enregistrer"));
  await app.main.waitUntilGone(field("Titre"));
}

/** How the titles of the week's blocks are laid out: each word's lines, and what is shown of each title. */
function titleLayout(): Promise<{ title: string; shown: string; fits: boolean; wordLines: number[] }[]> {
  return app.main.evaluate(`
    const words = new Intl.Segmenter("fr", { granularity: "word" });
    const blocks = document.querySelectorAll('[aria-label="Défilement des horaires"] button[title*=":"]');
    return [...blocks].flatMap((block) => {
      const element = block.firstElementChild, node = element.firstChild;
      if (!node) return [];
      const wordLines = [...words.segment(node.data)].filter((each) => each.isWordLike).map((each) => {
        const range = document.createRange();
        range.setStart(node, each.index);
        range.setEnd(node, each.index + each.segment.length);
        return new Set([...range.getClientRects()].map((rect) => Math.round(rect.top))).size;
      });
      const fits = element.scrollHeight <= element.clientHeight;
      return [{ title: block.title.split(" · ")[1], shown: node.data, fits, wordLines }];
    });`);
}

test("titles in half a day's width break between words, and end in an ellipsis, at every display size", async () => {
  const { main } = app;
  const check = async () => {
    await main.click(button("Agenda"));
    await main.find(button(/Sciences 6e D/));
    const titles = await titleLayout();
    expect(titles.map(({ title }) => title)).toEqual(expect.arrayContaining(["Chorale", "Sciences 6e D"]));
    for (const { title, shown, fits, wordLines } of titles) {
      expect({ title, wordLines, fits }).toEqual({ title, wordLines: wordLines.map(() => 1), fits: true });
      if (shown !== title) expect(title.startsWith(`${shown.slice(0, -1)} `) && shown.endsWith("…")).toBe(true);
    }
  };
  await check();
  await main.click(button("Réglages"));
  for (let step = 0; step < 3; step++) await main.click(button("Agrandir l’affichage"));
  await check();
  await main.click(button("Réglages"));
  for (let step = 0; step < 3; step++) await main.click(button("Réduire l’affichage"));
});

test("an event is created, edited and deleted, and the server agrees", async () => {
  const { main } = app;
  await main.click(button("Agenda"));
  await main.click(button("Nouvel événement"));
  await main.fill(field("Titre"), "Piscine");
  await main.fill(field("Lieu"), "Centre nautique");
  await save();
  expect(await onServer("own", "SUMMARY:Piscine")).toEqual([expect.stringContaining("LOCATION:Centre nautique")]);

  await main.click(button(/Piscine/));
  await main.click(button("Modifier"));
  await main.fill(field("Titre"), "Plongée");
  await main.click(field("Toute la journée"));
  await save();
  expect(await onServer("own", "SUMMARY:Piscine")).toEqual([]);
  expect(await onServer("own", "SUMMARY:Plongée")).toEqual([expect.stringContaining(`DTSTART;VALUE=DATE:${day(0)}`)]);

  await main.click(button(/Plongée/));
  await main.press(Key.DELETE);
  await main.click(button("Supprimer", dialog));
  await main.find(text("« Plongée » supprimé."));
  await main.waitUntilGone(button(/Plongée/));
  expect(await onServer("own", "SUMMARY:Plongée")).toEqual([]);
});

test("retitling one occurrence leaves the series' dates alone", async () => {
  const { main } = app;
  await main.rightClick(button(/Chorale/));
  await main.click(menuItem("Modifier"));
  await main.fill(field("Titre"), "Répétition");
  await save();
  const [series] = await onServer("own", "SUMMARY:Répétition");
  expect(series).toMatch(new RegExp(`DTSTART.*:${day(-21)}T100000`));
  expect(series).toContain("RRULE:FREQ=WEEKLY;COUNT=10");

  await main.press(Key.ARROW_LEFT);
  await main.waitUntilGone(button(/Conseil/));
  await main.find(button(/^10:00 – 11:00 · Répétition/));
  await main.press("t");
});

test("an event changed elsewhere is not overwritten, and the editor keeps what was typed", async () => {
  const { main } = app;
  await main.click(button(/Répétition/));
  await main.click(button("Modifier"));
  await main.fill(field("Titre"), "Concert");
  await app.world.servers.dav.putEvent("own", "choir", timed("Audition", 0, 12));
  await main.click(button("Enregistrer"));
  await main.find(text(/modifié/));
  expect(await main.valueOf(field("Titre"))).toBe("Concert");
  expect(await onServer("own", "SUMMARY:Audition")).toHaveLength(1);
  await main.click(button("Annuler"));
  await main.click(button("Synchroniser les agendas"));
  await main.find(button(/Audition/));
});

test("a read-only calendar cannot be edited, and a deletion of everything spares it", async () => {
  const { main } = app;
  await main.click(button(/Conseil/));
  await main.find(text(/lecture seule\.$/));
  expect(await main.findAll(button(/^(Modifier|Supprimer)$/))).toEqual([]);
  await main.press(Key.DELETE);
  await main.find(text("Ces événements sont dans un agenda en lecture seule."));
  await main.rightClick(button(/Conseil/));
  expect(await (await main.find(menuItem("Modifier"))).isEnabled()).toBe(false);
  await main.press(Key.ESCAPE);

  await main.press(Key.CONTROL, "a");
  await main.click(button("Copier les informations"));
  await main.find(text("Informations copiées."));
  await main.click(button("Supprimer"));
  await main.find(text("1 événement d’un agenda en lecture seule sera ignoré."));
  await main.click(button("Supprimer", dialog));
  await waitFor("the deletion", async () => (await onServer("own", "VEVENT")).length === 0);
  expect(await onServer("shared-school", "SUMMARY:Conseil")).toHaveLength(1);
});
