import { describe, expect, it } from "vitest";
import { button, text, type World } from "./support";
import { DIALOG, folder, READER, row, selectedRows } from "./support/mailView";
import { appForSuite } from "./support/suite";

/**
 * Bob lets Alice read three of his folders, Clients.Dupont without Clients, which the server then leaves out of the
 * list. Alice's own folders live under "INBOX.", beside a public Spam.
 */
async function shareFolders(world: World): Promise<void> {
  await world.registerAccount();
  const alice = world.servers.users[0];
  await world.servers
    .mailbox(world.servers.users[1])
    .imap(
      ...["INBOX.Partage", "INBOX.Archives", "INBOX.Clients.Dupont"].flatMap((name) => [
        `CREATE ${name}`,
        `SETACL ${name} ${alice} lr`,
      ]),
    );
  await world.servers.mailbox().createFolders("INBOX.Vieux", "INBOX.Archive", "INBOX.Archive.2023", "INBOX.Annonces");
  const hour = 3_600_000;
  await world.servers
    .mailbox()
    .deliver(
      { subject: "Ancien", date: new Date(Date.now() - 2 * hour) },
      { subject: "Privé", date: new Date(Date.now() - hour) },
    );
}

/**
 * Each entry of the list, as its level of indentation and its label: bare for a folder that can be chosen, in
 * brackets for one that cannot be chosen here, in parentheses for a heading, which has no icon. Neither of the last
 * two can be reached by Tab.
 */
function folderTree(page: { evaluate<T>(script: string): Promise<T> }, list: string): Promise<string[]> {
  return page.evaluate(`
    return [...document.querySelectorAll(${JSON.stringify(list)})].map((entry) => {
      const level = Math.round((parseFloat(entry.style.paddingLeft) - 0.6) / 0.9);
      const label = entry.querySelector("span").textContent;
      if (entry.tagName === "BUTTON") return level + " " + label;
      if (entry.tabIndex >= 0 || entry.querySelector("button, [tabindex]")) return level + " focusable " + label;
      return level + " " + (entry.querySelector("svg") ? "[" + label + "]" : "(" + label + ")");
    });`);
}

/** The tree below the inbox, as the folder column draws it and the move dialog offers it. */
const TREE_BUT_INBOX = [
  "0 Archives",
  "1 2023",
  "0 Annonces",
  "0 Vieux",
  "0 (user)",
  "1 (bob)",
  "2 Archives",
  "2 (Clients)",
  "3 Dupont",
  "2 Partage",
  "0 (Dossiers partagés)",
  "1 Spam",
];

describe("a server that keeps the user's folders under INBOX beside shared ones", () => {
  const app = appForSuite({ layout: "shared", prepare: shareFolders });

  it("shows each folder under its parent, the user's own first, and what gathers folders as headings", async () => {
    await app.main.find(folder("Vieux"));
    await app.main.find(folder("Dupont"));
    const column = 'section[aria-label="Alice Martin"] > :is(button:not(:first-child), div)';
    expect(await folderTree(app.main, column)).toEqual(["0 Réception", ...TREE_BUT_INBOX, "0 Nouveau dossier"]);
  });

  it("offers no level that the server did not list as a place for a new folder", async () => {
    await app.main.click(button("Nouveau dossier"));
    const places = await app.main.evaluate<[string, boolean][]>(`
      const select = [...document.querySelectorAll("[role=dialog] select")].pop();
      return [...select.options].map((option) => [option.text.trim(), option.disabled]);`);
    expect(places.filter(([, disabled]) => disabled).map(([label]) => label)).toEqual(["Clients", "Dossiers partagés"]);
    expect(places.filter(([, disabled]) => !disabled).map(([label]) => label)).toContain("Dans Dupont");
    await app.main.click(button("Annuler", DIALOG));
  });

  it("offers the public Spam under its heading, never as one of the user's own folders", async () => {
    await app.main.click(row(/Privé/));
    await app.main.click(button("Déplacer vers…"));
    await app.main.find(text("Déplacer le message vers…"));
    const dialog = '[role=dialog] [class*="folders"] > *';
    expect(await folderTree(app.main, dialog)).toEqual(TREE_BUT_INBOX);
    await app.main.press("spam");
    await app.main.find(text("DOSSIERS PARTAGÉS", DIALOG));
    expect(await folderTree(app.main, dialog)).toEqual(["0 (Dossiers partagés)", "1 Spam"]);
    await app.main.click(button("Annuler", DIALOG));
  });

  it("says that a share which Alice may only read took nothing, and keeps the message selected", async () => {
    await app.main.click(row(/Privé/));
    await app.main.click(button("Déplacer vers…"));
    await app.main.click(button("Partage", DIALOG));
    await app.main.find(
      text(
        "1 message non traité : Le serveur a refusé de déplacer le message vers « Partage » (Permission denied). " +
          "Aucun message n’a été déplacé.",
      ),
    );
    expect(await selectedRows(app.main)).toEqual([expect.stringContaining("Privé")]);
    await app.main.find({ role: "heading", name: "Privé", within: READER });
    expect(await app.world.servers.mailbox().count("INBOX")).toBe(2);
  });
});
