import { beforeAll, expect, it } from "vitest";
import { button, field, Key, type Query, text, waitFor } from "./support";
import { appForSuite } from "./support/suite";

const person = (first: string, last: string, ...more: string[]) => [
  `FN:${first} ${last}`,
  `N:${last};${first};;;`,
  `EMAIL:${first.toLowerCase()}@test.invalid`,
  ...more,
];

const app = appForSuite({
  prepare: async (world) => {
    const { dav } = world.servers;
    await world.registerAccount();
    await dav.createAddressBook("own", "Personnel");
    await dav.createAddressBook("shared-staff", "Annuaire");
    await dav.putCard("own", "bob", person("Bob", "Morin", "TEL;TYPE=WORK:0261914001", "TEL;TYPE=CELL:0639981247"));
    await dav.putCard(
      "own",
      "carla",
      person("Carla", "Zola", "TEL;TYPE=HOME,FAX:0144556677", "TEL;TYPE=voice,home:02"),
    );
    await dav.putCard("shared-staff", "dora", person("Dora", "Petit"));
    const members = ["bob", "carla"].map((uid) => `X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:${uid}`);
    await dav.putCard("own", "club", ["FN:Club", "N:Club;;;;", "X-ADDRESSBOOKSERVER-KIND:group", ...members]);
  },
});

const row = (name: string): Query => ({ role: "option", name: new RegExp(name) });
const CARD: Query = { role: "region", name: "Fiche du contact" };
const cardOnServer = async (name: string) =>
  (await app.world.servers.dav.items("own")).find((card) => card.includes(`FN:${name}`));

async function save(): Promise<void> {
  await app.main.click(button("Enregistrer"));
  await app.main.waitUntilGone(field("Prénom"));
}

beforeAll(() => app.main.click(button("Contacts")));

it("creates a contact, named by its first and last names, and shows it in place of the one selected", async () => {
  await app.main.click(row("ZOLA Carla"));
  await app.main.click(button("Nouveau contact"));
  await app.main.fill(field("Prénom"), "Anne");
  await app.main.fill(field("Nom"), "Roy");
  await app.main.fill(field("Adresses (une par ligne)"), "anne@test.invalid");
  await save();
  await app.main.find({ ...row("ROY Anne"), css: "[aria-selected=true]" });
  expect(await app.main.textOf(CARD)).toMatch(/Anne ROY[\s\S]*anne@test.invalid/);
  expect(await cardOnServer("Anne Roy")).toMatch(/EMAIL.*:anne@test.invalid/);
});

it("leaves the mobile a mobile when the work number is deleted", async () => {
  await app.main.click(row("MORIN Bob"));
  await app.main.click(button("Modifier"));
  await app.main.fill(field("Téléphones (un par ligne)"), "0639981247");
  await save();
  expect((await cardOnServer("Bob Morin"))?.match(/^TEL.*/gm)).toEqual([expect.stringMatching(/CELL.*:0639981247/i)]);
  expect(await app.main.textOf(CARD)).toMatch(/Mobile\s+0639981247/);

  await app.main.click(button("Copier le numéro"));
  await app.main.find(text("Copié dans le presse-papiers."));
});

it("shows every type of a number, so that a fax reads as one", async () => {
  await app.main.click(row("ZOLA Carla"));
  const card = await app.main.textOf(CARD);
  expect(card).toMatch(/Domicile · Fax\s+0144556677/);
  expect(card).toMatch(/Domicile\s+02/);
});

it("writes to a group with one member unticked", async () => {
  await app.main.click(button(/^Club/));
  await app.main.click(button("Écrire au groupe (2)"));
  const compose = await app.nextWindow();
  await compose.click(button("Club (2)"));
  await compose.click({ role: "checkbox", name: /Carla/ });
  await compose.click(button("Fermer", { role: "dialog" }));
  await compose.fill(field("Objet"), "Réunion");
  await compose.click(button(/^Envoyer/));
  await app.waitUntilClosed(compose);
  expect(await app.world.servers.sent()).toMatchObject([{ recipients: ["bob@test.invalid"] }]);
});

it("deletes the selection but for what is read-only", async () => {
  await app.main.click(button(/^Tous les contacts/));
  await app.main.click(row("PETIT Dora"));
  await app.main.click(row("ZOLA Carla"), Key.CONTROL);
  await app.main.press(Key.DELETE);
  await app.main.click(button("Supprimer", { role: "dialog", name: "Supprimer « Carla Zola » ?" }));
  await app.main.waitUntilGone(row("ZOLA Carla"));
  await waitFor("the card to leave the server", async () => (await cardOnServer("Carla Zola")) === undefined);
  await app.main.find(row("PETIT Dora"));
});
