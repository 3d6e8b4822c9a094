import { describe, expect, it } from "vitest";
import { type App, button, field, Key, text, type World } from "./support";
import { DIALOG, folder, listCount, menuItem, READER, row, selectedRows } from "./support/mailView";
import { appForSuite } from "./support/suite";

/** "Sujet 1" is the newest. */
function fillInbox(world: World, count: number): Promise<void> {
  const numbers = Array.from({ length: count }, (_, index) => count - index);
  const mails = numbers.map((n) => ({ subject: `Sujet ${n}.`, date: new Date(Date.now() - n * 3_600_000) }));
  return world.servers.mailbox().deliver(...mails);
}

const subject = (n: number) => row(new RegExp(`Sujet ${n}\\.`));
const count = (app: App, path: string, criteria?: string) => () => app.world.servers.mailbox().count(path, criteria);

describe("filing", () => {
  const app = appForSuite({ prepare: (world) => world.registerAccount().then(() => fillInbox(world, 6)) });

  it("archives several messages and goes on to the next", async () => {
    await app.main.click(subject(1));
    await app.main.click(subject(3), Key.CONTROL);
    await app.main.find(text("2 messages sélectionnés"));
    await app.main.press("e");
    await app.main.find(text("2 messages archivés."));
    expect([await count(app, "INBOX")(), await count(app, "Archive")()]).toEqual([4, 2]);
    expect(await selectedRows(app.main)).toEqual([expect.stringContaining("Sujet 2.")]);
  });

  it("labels a range, then moves it to a new folder with its label", async () => {
    await app.main.click(button("Nouveau dossier"));
    await app.main.press("Été", Key.ENTER);
    await app.main.find({ role: "heading", name: "Été" });
    await app.main.click(folder("Réception"));

    await app.main.click(subject(4));
    await app.main.click(subject(6), Key.SHIFT);
    await app.main.rightClick(subject(5));
    await app.main.click(menuItem("Étiquettes…"));
    await app.main.fill(field("Nouvelle étiquette"), "À suivre\n");
    await app.main.click(button("Terminé"));
    await expect.poll(count(app, "INBOX", "KEYWORD a_suivre")).toBe(3);

    await app.main.click(button("Déplacer"));
    await app.main.press("ét", Key.ENTER);
    await app.main.find(text("3 messages déplacés vers « Été »."));
    await app.main.click(folder("Été"));
    await app.main.find(row(/Sujet 6\..*À suivre/));
    expect(await count(app, "Été", "KEYWORD a_suivre")()).toBe(3);
  });

  it("deletes a folder only for the number of messages that the user agreed to", async () => {
    await app.main.rightClick(folder("Été"));
    await app.main.click(menuItem("Supprimer…"));
    await app.main.click(field("Je comprends que ces 3 messages seront perdus."));
    await app.world.servers.mailbox().deliver({ subject: "Retardataire", folder: "Été" });
    await app.main.click(button("Supprimer définitivement"));

    await app.main.click(field("Je comprends que ces 4 messages seront perdus."));
    await app.main.click(button("Supprimer définitivement"));
    await app.main.find(text("Dossier « Été » supprimé."));
    await app.main.find({ role: "heading", name: "Réception" });
  });
});

describe("history", () => {
  const app = appForSuite({ prepare: (world) => world.registerAccount().then(() => fillInbox(world, 450)) });

  it("downloads older mail, which a search then finds", async () => {
    const search = field("Rechercher dans les messages");
    await app.main.click(folder("Réception"));
    await app.main.find(listCount("150+ non lus"));
    await app.main.fill(search, "SUJET 450");
    await app.main.find(text("Aucun résultat"));

    await app.main.click(button("Télécharger l’historique…"));
    await app.main.click(button("Télécharger", DIALOG));
    await app.main.find(text("Historique téléchargé · 300 messages ajoutés."));
    await app.main.click(subject(450));
    await app.main.find(text("Bonjour.", READER));

    await app.main.fill(search, "");
    await app.main.find(listCount("449 non lus"));
    await app.main.find(button("Afficher 50 messages de plus"));
    expect((await app.main.findAll(row(/Sujet/))).length).toBeLessThan(40);
  });
});

describe("consultation mode", () => {
  const app = appForSuite({
    prepare: (world) => world.registerAccount({ readOnly: true }).then(() => fillInbox(world, 1)),
  });

  it("reads and labels without changing anything on the server, and says why it does no more", async () => {
    await app.main.click(subject(1));
    await app.main.find(text("Bonjour.", READER));
    await app.main.press("e", "s", Key.DELETE);
    await app.main.find(text(/^Mode consultation activé sur ce compte/));

    await app.main.rightClick(subject(1));
    expect(await (await app.main.find(menuItem("Archiver"))).isEnabled()).toBe(false);
    await app.main.click(menuItem("Étiquettes…"));
    await app.main.fill(field("Nouvelle étiquette"), "Perso\n");
    await app.main.click(button("Terminé"));
    await app.main.find({ name: "Perso · gardée sur cet ordinateur seulement", within: READER });

    expect(await count(app, "INBOX", "UNSEEN UNFLAGGED UNKEYWORD perso")()).toBe(1);
  });
});
