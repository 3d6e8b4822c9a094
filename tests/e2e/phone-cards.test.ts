import { beforeAll, expect, it } from "vitest";
import { button, field, type Query } from "./support";
import { appForSuite } from "./support/suite";

const BOOK = "contacts/addressbook";
// As phones export them: vCard 2.1, with bare types and a name in quoted-printable over two lines, and a contact that
// has an address alone.
const JOSE = [
  "BEGIN:VCARD",
  "VERSION:2.1",
  "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Mu=C3=B1oz;Jos=C3=A9;;;",
  "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=91=20=C3=91=",
  "=20=C3=91",
  "TEL;HOME:234567",
  "TEL;WORK;VOICE:345678",
  "EMAIL;INTERNET;PREF:jose@test.invalid",
  `NOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=ISO-8859-1:${"Rappeler apr=E8s midi ".repeat(6)}`,
  "END:VCARD",
  "",
].join("\r\n");
const NAMELESS = [
  "BEGIN:VCARD",
  "VERSION:3.0",
  "UID:anonyme",
  "EMAIL;TYPE=INTERNET:anonyme@test.invalid",
  "END:VCARD",
  "",
];

const app = appForSuite({
  dav: "xandikos",
  prepare: async (world) => {
    await world.registerAccount();
    await world.servers.dav.request("PUT", `${BOOK}/jose.vcf`, JOSE);
    await world.servers.dav.request("PUT", `${BOOK}/anonyme.vcf`, NAMELESS.join("\r\n"));
    await world.servers.dav.putCard(BOOK, "ana", ["FN:Ana Roy", "N:Roy;Ana;;;"]);
  },
});

const row = (name: string): Query => ({ role: "option", name: new RegExp(name) });
const CARD: Query = { role: "region", name: "Fiche du contact" };

async function saveTitle(title: string): Promise<void> {
  await app.main.click(button("Modifier"));
  await app.main.fill(field("Fonction"), title);
  await app.main.click(button("Enregistrer"));
  await app.main.waitUntilGone(field("Prénom"));
}

beforeAll(() => app.main.click(button("Contacts")));

it("shows a card that a phone wrote, and saves a field of it leaving every other line as it came", async () => {
  await app.main.click(row("MUÑOZ José"));
  const card = await app.main.textOf(CARD);
  expect(card).toMatch(/Domicile\s+234567/);
  expect(card).toMatch(/Travail\s+345678/);
  expect(card).toMatch(/E-mail\s+jose@test.invalid/);
  await saveTitle("Chef");
  expect(await app.world.servers.dav.request("GET", `${BOOK}/jose.vcf`)).toBe(
    JOSE.replace("END:VCARD", "TITLE:Chef\r\nEND:VCARD"),
  );
});

it("saves a contact that has no name with the change alone", async () => {
  await app.main.click(row("anonyme@test.invalid"));
  await saveTitle("Gardien");
  expect(await app.world.servers.dav.request("GET", `${BOOK}/anonyme.vcf`)).toBe(
    [...NAMELESS.slice(0, -2), "N:;;;;", "TITLE:Gardien", ...NAMELESS.slice(-2)].join("\r\n"),
  );
  expect(await app.main.textOf(CARD)).toMatch(/Gardien/);
});

it("asks for a display name at its field when a card that has one would lose it", async () => {
  await app.main.click(row("ROY Ana"));
  await app.main.click(button("Modifier"));
  for (const name of ["Prénom", "Nom", "Nom affiché"]) await app.main.fill(field(name), "");
  await app.main.click(button("Enregistrer"));
  // The window points at the field and says what it lacks; nothing was sent.
  expect(await app.main.evaluate("return document.activeElement.validationMessage;")).toBe(
    "Le nom affiché du contact est obligatoire.",
  );
  await app.main.fill(field("Prénom"), "Anna");
  expect(await app.main.evaluate("return document.activeElement.form.checkValidity();")).toBe(true);
  await app.main.click(button("Annuler"));
  expect(await app.world.servers.dav.request("GET", `${BOOK}/ana.vcf`)).toContain("FN:Ana Roy\r\n");
});
