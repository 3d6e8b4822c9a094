import { createHash, randomBytes } from "node:crypto";
import { readdir } from "node:fs/promises";
import { join } from "node:path";
import { expect, test } from "vitest";
import { button, field, Key, type Page, text, type World } from "./support";
import { folder } from "./support/mailView";
import { appForSuite } from "./support/suite";

const TEAM = ["Léa", "Marc", "Nina"];
const addressOf = (name: string) => `${name.toLowerCase().replace("é", "e")}@test.invalid`;

async function prepare(world: World): Promise<void> {
  const { dav } = world.servers;
  await dav.createAddressBook("book", "Carnet");
  await Promise.all([
    ...TEAM.map((name, index) =>
      dav.putCard("book", `c${index}`, [`FN:${name}`, `N:;${name};;;`, `EMAIL:${addressOf(name)}`]),
    ),
    dav.putCard("book", "team", [
      "FN:Équipe",
      "X-ADDRESSBOOKSERVER-KIND:group",
      ...TEAM.map((_, index) => `X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:c${index}`),
    ]),
    world.servers.mailbox().deliver({
      from: "Bob <bob@test.invalid>",
      to: ["alice@test.invalid", '"Jean <Direction>" <jean@test.invalid>'],
      cc: ["carole@test.invalid"],
      subject: "Sortie",
      text: "Qui vient ?",
      headers: { "Reply-To": "liste@test.invalid", "Message-ID": "<sortie@test.invalid>" },
    }),
    world.registerAccount({ signature: { enabled: true, text: "Alice" } }),
  ]);
}

const app = appForSuite({ prepare });

/** A window is ready for writing once its account is chosen. */
async function nextComposeWindow(): Promise<Page> {
  const page = await app.nextWindow();
  await page.find(text(/Envoi depuis alice@/));
  return page;
}

async function newMessage(subject: string): Promise<Page> {
  await app.main.click(button("Nouveau message"));
  const page = await nextComposeWindow();
  await page.fill(field("Objet"), subject);
  return page;
}

async function resumeDraft(): Promise<Page> {
  await app.main.click(button("Afficher"));
  await app.main.click(button("Reprendre"));
  return nextComposeWindow();
}

async function sentWith(subject: string) {
  return (await app.world.servers.sent()).filter(({ data }) => data.includes(`Subject: ${subject}\r\n`));
}

const LIST = { role: "listbox", name: "Messages" };
const storedDrafts = () => readdir(join(app.world.profile.dataFolder, "drafts"));

test("a reply to all with a file is sent once", async () => {
  await app.main.click({ role: "option", name: /Sortie/ });
  await app.main.click(button(/^Répondre à tous/));
  const page = await nextComposeWindow();
  await page.find(button("Retirer liste@test.invalid"));
  await page.press("Moi.");
  await page.attach({ name: "accord.txt", type: "text/plain", content: "Lu et approuvé" });
  await page.press(Key.CONTROL, "s");
  await page.find(text(/Brouillon enregistré à/));
  await page.fill(field("Cci"), "paul@test.invalid");

  await page.press(Key.CONTROL, Key.ENTER, Key.ENTER);
  await page.find(text("Message envoyé. Copie enregistrée dans « Envoyés »."));
  await app.waitUntilClosed(page);

  const sent = await sentWith("Re : Sortie");
  expect(sent.map(({ recipients }) => recipients.map((each) => each.split("@")[0]))).toEqual([
    ["liste", "jean", "carole", "paul"],
  ]);
  expect(sent[0]?.data).toContain("In-Reply-To: <sortie@test.invalid>");
  expect(sent[0]?.data).toMatch(/\r\n\r\nMoi\.\r\n\r\n--=20\r\nAlice\r\n\r\nLe .*> Qui vient \?/s);
  expect(sent[0]?.data).toContain(Buffer.from("Lu et approuvé").toString("base64"));
  expect(await app.world.servers.mailbox().count("Sent")).toBe(1);
  expect(await storedDrafts()).toEqual([]);
});

test("a group's message skips the member who was unticked, and shows at once in the open Sent folder", async () => {
  await app.main.click(folder("Envoyés"));
  await app.main.find({ role: "option", name: /Re : Sortie/ });
  const page = await newMessage("Planning");
  await page.fill(field("À"), "equ");
  await page.find({ role: "option", name: /Équipe \(3\)/ });
  await page.press(Key.ENTER);
  await page.click(button("Équipe (3)"));
  await page.click(field(/^Marc/));
  await page.press(Key.ENTER);
  await page.find(button("Équipe (2)"));

  await page.click(button("Envoyer"));
  await app.waitUntilClosed(page);

  const sent = await sentWith("Planning");
  expect(sent.map(({ recipients }) => recipients.sort())).toEqual([["Léa", "Nina"].map(addressOf)]);
  await app.main.find({ role: "option", name: /Planning/ });
});

test("closing with unsaved changes asks, and does as the user answers", async () => {
  const question = { role: "dialog", name: "Enregistrer ce message comme brouillon ?" };
  const placed = () =>
    Promise.all([folder("Envoyés"), LIST].map(async (each) => (await app.main.find(each)).getRect()));
  const before = await placed();
  const first = await newMessage("Version 1");
  await app.display.requestClose("Version 1");
  await first.click(button("Annuler", question));
  await first.press(Key.CONTROL, "w");
  await first.click(button("Enregistrer le brouillon", question));
  await app.waitUntilClosed(first);
  // What the pointer was on stays there when the notice comes.
  await app.main.find(text("1 brouillon enregistré sur cet ordinateur."));
  expect(await placed()).toEqual(before);

  const second = await resumeDraft();
  await second.fill(field("Objet"), "Version 2");
  await second.find(text(/Sauvegarde automatique à/));
  await app.display.requestClose("Version 2");
  await second.click(button("Ne pas enregistrer", question));
  await app.waitUntilClosed(second);

  await app.main.find(text("1 brouillon enregistré sur cet ordinateur."));
  await app.main.click(button("Afficher"));
  await app.main.click(button("Supprimer le brouillon Version 1"));
  await app.main.click(button("Supprimer", { role: "dialog", name: /^Supprimer le brouillon/ }));
  await app.main.waitUntilGone({ role: "dialog" });
  expect(await storedDrafts()).toEqual([]);
});

test("a message being written outlives a crash, with its file", async () => {
  const before = await newMessage("Interrompu");
  await before.attach({ name: "notes.txt", type: "text/plain", content: "À ne pas perdre" });
  await before.fill(field("Message"), "Sans signature");
  await before.fill(field("À"), "bob@test.invalid");
  await before.find(text(/Sauvegarde automatique à/));

  await app.restart("SIGKILL");

  await app.main.find(text("1 brouillon enregistré sur cet ordinateur (1 récupéré après une fermeture imprévue)."));
  const after = await resumeDraft();
  await after.find(text(/^Message récupéré depuis la sauvegarde automatique/));
  expect(await after.valueOf(field("Message"))).toBe("Sans signature");
  await after.click(button("Envoyer"));
  await app.waitUntilClosed(after);
  const [sent] = await sentWith("Interrompu");
  expect(sent?.recipients).toEqual(["bob@test.invalid"]);
  expect(sent?.data).toContain(Buffer.from("À ne pas perdre").toString("base64"));
});

test("a 40 MiB attachment crosses the bridge in both directions", async () => {
  const block = randomBytes(40 * 1024);
  const digest = createHash("sha256")
    .update(Buffer.concat(Array<Buffer>(1024).fill(block)).toString("base64"))
    .digest("hex");
  const first = await newMessage("Lourd");
  await first.attach({ name: "film.bin", type: "", content: block, times: 1024 });
  await first.press(Key.CONTROL, "s");
  await first.find(text(/Brouillon enregistré à/));
  await app.display.requestClose("Lourd");
  await app.waitUntilClosed(first);

  const second = await resumeDraft();
  await second.find(text(/film\.bin · 40,0 Mo/));
  const received = await second.evaluate<string>(
    `
    const [draftId] = args;
    const { document } = await __VELMOR_HOST__.invoke("draft_load", { draftId });
    const data = await __VELMOR_HOST__.invoke("draft_attachment_get", { draftId, attachmentId: document.attachments[0].id });
    const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", new TextEncoder().encode(data)));
    return [...digest].map((byte) => byte.toString(16).padStart(2, "0")).join("");`,
    ...(await storedDrafts()),
  );
  expect(received).toBe(digest);
});
