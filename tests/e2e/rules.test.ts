import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { expect, test } from "vitest";
import { button, field, text, waitFor } from "./support";
import { appForSuite } from "./support/suite";

const app = appForSuite({
  prepare: async (world) => {
    await world.servers.mailbox().createFolders("Été");
    await world.servers.mailbox().deliver({ subject: "Ancienne sortie" }, { subject: "Sans rapport" });
    await world.registerAccount();
  },
});
const mailbox = () => app.world.servers.mailbox();
const dialog = { role: "dialog" };

test("a rule written in the editor files new mail and spares the old", async () => {
  const { main } = app;
  await main.find(text("Ancienne sortie"));
  await main.click(button("Réglages"));
  await main.click(button("Règles"));
  await main.click(button("Nouvelle règle"));
  await main.choose(field("Champ"), "Objet");
  await main.fill(field("Valeur"), "sortie");
  await main.choose(field("Dossier de destination"), "Été");
  await main.click(button("Enregistrer"));
  await main.find(text("SI objet contient « sortie » ALORS déplacer vers « Été »"));
  await waitFor("the rule's first run", async () => {
    const [status] = await main.invoke<{ auto: { checkedAt: string | null } }[]>("rules_status");
    return status?.auto.checkedAt;
  });

  await mailbox().deliver({ subject: "Nouvelle sortie", date: new Date(Date.now() + 2000) });
  await waitFor("the new message to be filed", async () => (await mailbox().count("Été")) === 1);
  expect(await mailbox().count("INBOX")).toBe(2);
  await main.click(button("Historique et bilans"));
  await main.find(text(/^Nouvelle sortie · /));
  // The folder is named as the person named it, not as the server spells it.
  await main.find(text(/^Déplacé vers Été · /));
});

test("applying it to the inbox shows a preview first, which waits while the user is elsewhere", async () => {
  const { main } = app;
  await main.click(button("Appliquer maintenant"));
  await main.click(button("Voir les messages concernés"));
  await main.find(text("Ancienne sortie"));
  await main.click(button(/^Messages/));
  await main.click(button(/^Analyse terminée pour « Objet : sortie »/));
  expect(await mailbox().count("Été")).toBe(1);

  await main.click(button("Appliquer à 1 message"));
  await main.find(text("Traitement terminé"));
  expect([await mailbox().count("Été"), await mailbox().count("INBOX")]).toEqual([2, 1]);
  await main.click(button("Fermer"));
  await main.waitUntilGone(button(/Afficher le bilan/));
});

test("an exported rule comes back disabled, with the folder that it needs", async () => {
  const { main } = app;
  const exported = join(app.world.folder, "exported.json");
  await main.click(button("Tout exporter"));
  await app.display.answerSaveDialog(exported);
  await main.find(text(`Règles exportées : ${exported}`));

  await main.click(button("Supprimer"));
  await main.click(button("Supprimer", dialog));
  await main.find(text(/^Aucune règle pour l’instant/));
  await mailbox().imap('DELETE "&AMk-t&AOk-"');

  await main.attach({ name: "règles.json", type: "application/json", content: await readFile(exported) });
  await main.choose(field(/n’existe pas sur ce compte/), "Créer « Été »");
  await main.click(button("Importer 1 règle"));
  await main.click(button("Créer et importer"));
  await main.find(text("1 dossier créé : Été."));
  await main.find(field("Activer Objet : sortie"));
  expect(await mailbox().count("Été")).toBe(0);
});
