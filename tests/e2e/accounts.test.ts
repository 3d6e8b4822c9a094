import { expect, test } from "vitest";
import type { AccountConfig } from "../../ui/src/bridge";
import { pdf } from "./demo/documents";
import { button, field, Key, type Query, text, waitFor } from "./support";
import { appForSuite } from "./support/suite";

const app = appForSuite({
  prepare: (world) => world.servers.mailbox().deliver({ subject: "Bienvenue", text: "Bonne rentrée à tous." }),
});

const tab = (name: string): Query => ({ role: "tab", name });
const SENDING: Query = { role: "region", name: "Envoi (SMTP)" };
const UNSAVED = text("Modifications non enregistrées");

async function storedAccounts(): Promise<AccountConfig[]> {
  return JSON.parse(await app.world.profile.readData("accounts.json")) as AccountConfig[];
}

async function openAccountForm(): Promise<void> {
  await app.main.click(button("Réglages"));
  await app.main.click(button("Comptes"));
}

async function save(): Promise<void> {
  await app.main.click(button("Enregistrer"));
  await app.main.waitUntilGone(UNSAVED);
}

test("an account is tested and added through the form, and its mail appears", async () => {
  const { main, world } = app;
  await main.click(button("Ajouter un compte"));
  await main.find(text("Aucun compte réel pour l’instant."));
  await main.click(button("Ajouter un compte"));
  await main.fill(field("Nom affiché"), "Alice Martin");
  await main.fill(field("Adresse électronique"), world.servers.users[0]);

  // What is missing lies on another page, which the form turns to.
  await main.click(button("Vérifier et ajouter"));
  await main.fill(field("Serveur IMAP"), "localhost");
  await main.fill(field("Port"), world.servers.setting("IMAP_TLS_PORT"));
  await main.fill(field("Port", SENDING), world.servers.setting("SMTP_TLS_PORT"));
  expect(await main.valueOf(field("Serveur SMTP"))).toBe("localhost");

  await main.fill(field("Mot de passe"), "incorrect");
  await main.click(button("Vérifier et ajouter"));
  expect(await main.textOf({ role: "alert" })).toMatch(/mot de passe/i);
  expect(await main.invoke("accounts_list")).toEqual([]);

  await main.fill(field("Mot de passe"), world.servers.password);
  await main.click(button("Tester la connexion IMAP"));
  await main.find(text("Connexion IMAP réussie (certificat vérifié)."));
  await main.click(button("Tester la connexion SMTP"));
  await main.find(text("Connexion SMTP réussie, aucun message envoyé · TLS · authentification PLAIN."));
  await main.click(button("Vérifier et ajouter"));

  await main.find(button("Supprimer le compte"));
  await main.find(text("Instantanée (IMAP IDLE)"));
  await main.click(button(/^Messages/));
  await main.click(text("Bienvenue"));
  await main.find(text("Bonne rentrée à tous."));
});

test("leaving an edited form asks first, and the question keeps every key to itself", async () => {
  const { main } = app;
  await openAccountForm();
  await main.fill(field("Nom affiché"), "Autre nom");

  await main.press(Key.CONTROL, "1");
  await main.find({ role: "dialog", name: "Quitter sans enregistrer ?" });
  await main.press(Key.CONTROL, "2");
  await main.press(Key.TAB, Key.ENTER); // Round from the last button to "Annuler".
  await main.waitUntilGone({ role: "dialog" });
  await main.press("!");
  expect(await main.valueOf(field("Nom affiché"))).toBe("Autre nom!");

  await main.press(Key.CONTROL, "1");
  await main.find({ role: "dialog" });
  await main.press(Key.CONTROL, "2");
  await main.press(Key.ENTER);
  await main.find(field("Rechercher dans les messages"));
  expect(await storedAccounts()).toMatchObject([{ displayName: "Alice Martin" }]);
});

test("in consultation mode reading changes nothing on the server, until changes are allowed again", async () => {
  const { main } = app;
  const mailbox = app.world.servers.mailbox();
  await mailbox.deliver({ subject: "Consulté", text: "Premier texte." }, { subject: "Lu", text: "Second texte." });
  // Seen before the change of mode restarts the watcher, which would otherwise learn of them only at the next change.
  await main.click(button(/^Messages/));
  await main.find(text("Lu"));
  await openAccountForm();
  await main.click({ role: "switch", name: "Mode consultation" });
  await save();

  await main.click(button(/^Messages/));
  await main.click(text("Consulté"));
  await main.find(text("Premier texte."));

  await openAccountForm();
  await main.click(button("Autoriser les modifications"));
  await main.click(button("Autoriser"));
  await main.find(text("Les modifications sont autorisées sur « Alice Martin »."));
  expect(await main.findAll(UNSAVED)).toEqual([]);

  await main.click(button(/^Messages/));
  await main.click(text("Lu"));
  await waitFor("the message to be marked as read", () => mailbox.count("INBOX", "SEEN BODY Second"));
  expect(await mailbox.count("INBOX", "UNSEEN BODY Premier")).toBe(1);
});

test("the first page of a PDF becomes a signature, trimmed to its ink", async () => {
  const { main } = app;
  await openAccountForm();
  await main.click(tab("Signature"));
  await main.attach(pdf("vide.pdf", "", []));
  await main.find(text("Impossible de préparer « vide.pdf » : La signature semble vide."));
  await main.attach({ name: "faux.pdf", type: "application/pdf", content: "Ceci est un texte." });
  await main.find(text(/^Impossible de préparer « faux\.pdf » : ./));

  await main.attach(pdf("signature.pdf", "Alice Martin", ["Professeure de lettres"]));
  await main.fill(field("Largeur d’affichage (px)"), "200");
  await save();

  const { enabled, graphic } = (await storedAccounts())[0]!.signature;
  const { data, width, height, pixelWidth, pixelHeight } = graphic!;
  const png = Buffer.from(data, "base64");
  expect([png.toString("latin1", 1, 4), png.readUInt32BE(16), png.readUInt32BE(20)]).toEqual([
    "PNG",
    pixelWidth,
    pixelHeight,
  ]);
  expect(pixelWidth).toBeLessThan(600); // The whole page would come out 1200 wide.
  expect(Math.abs(height - (width * pixelHeight) / pixelWidth)).toBeLessThan(1);
  expect([enabled, width]).toEqual([true, 200]);
});

test("removing the account erases its password", async () => {
  const { main, world } = app;
  const { id } = (await storedAccounts())[0]!;
  await main.click(button("Supprimer le compte"));
  await main.click(button("Supprimer"));

  await main.find(text("Compte supprimé, mots de passe effacés du Gestionnaire d’identification."));
  await main.find(text("Aucun compte réel pour l’instant."));
  expect(await world.profile.readPassword(id)).toBeUndefined();
});
