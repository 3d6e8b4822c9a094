import { describe, expect, it } from "vitest";
import { text, type World } from "./support";
import { folder } from "./support/mailView";
import { appForSuite } from "./support/suite";

/** Bob shares two folders with Alice, whose own folders live under "INBOX.", beside a public Spam. */
async function shareFolders(world: World): Promise<void> {
  await world.registerAccount();
  const alice = world.servers.users[0];
  await world.servers
    .mailbox(world.servers.users[1])
    .imap(...["INBOX.Partage", "INBOX.Archives"].flatMap((name) => [`CREATE ${name}`, `SETACL ${name} ${alice} lr`]));
  await world.servers.mailbox().createFolders("INBOX.Vieux", "INBOX.Archive", "INBOX.Archive.2023", "INBOX.Annonces");
}

/** Each entry of the account's folders, as its level of indentation and its label. */
function folderTree(page: { evaluate<T>(script: string): Promise<T> }): Promise<string[]> {
  return page.evaluate(`
    const section = document.querySelector('section[aria-label="Alice Martin"]');
    return [...section.querySelectorAll(":scope > button:not(:first-child), :scope > div")].map((entry) => {
      const level = Math.round((parseFloat(entry.style.paddingLeft) - 0.6) / 0.9);
      return level + " " + entry.innerText.trim().split("\\n")[0];
    });`);
}

describe("a server that keeps the user's folders under INBOX beside shared ones", () => {
  const app = appForSuite({ layout: "shared", prepare: shareFolders });

  it("shows each folder under its parent, the user's own first", async () => {
    await app.main.find(folder("Vieux"));
    await app.main.find(folder("Partage"));
    expect(await folderTree(app.main)).toEqual([
      "0 Réception",
      "0 Archives",
      "1 2023",
      "0 Annonces",
      "0 Vieux",
      "0 user",
      "1 bob",
      "2 Archives",
      "2 Partage",
      "0 Spam",
      "0 Nouveau dossier",
    ]);
    await app.main.find(text("Nouveau dossier"));
  });
});
