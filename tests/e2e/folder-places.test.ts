import { join } from "node:path";
import { afterAll, describe, expect, it } from "vitest";
import { button, field, Key, type Page, text, waitFor, type World } from "./support";
import { answersIn, ListReplay } from "./support/listReplay";
import { folder, row, selectedRows } from "./support/mailView";
import { appForSuite } from "./support/suite";

const CORPORA = process.env.VELMOR_CORPORA;
const SCREENSHOTS = join(import.meta.dirname, "../../build/test-reports/screenshots");

/** Each option of the rule editor's folder list: its level, its label, and "(x)" for one that only shows a place. */
async function destinations(page: Page): Promise<string[]> {
  await page.click(button("Réglages"));
  await page.click(button("Règles"));
  await page.click(button("Nouvelle règle"));
  await page.find(field("Dossier de destination"));
  return page.evaluate(`
    const select = document.querySelector('select[aria-label="Dossier de destination"]');
    return [...select.options].slice(1).map((option) => {
      const level = (option.text.length - option.text.replace(/^\\u00a0+/, "").length) / 2;
      return level + " " + option.text.trim() + (option.disabled ? " (x)" : "");
    });`);
}

async function refreshShows(page: Page, label: string): Promise<void> {
  await page.click(button("Messages"));
  await page.press(Key.CONTROL, "r");
  await page.find(folder(label));
}

const REFUSAL = (label: string) =>
  `« ${label} » regroupe des dossiers sans en être un sur le serveur : une règle ne peut pas y classer de messages.`;

/**
 * What each recorded server lists, below the inbox, which no rule may file into: the user's own folders first, then
 * other users' and the public ones, each under the level that it lies in. A level that the server never listed, such
 * as bob or #shared, only shows where the folders below it lie. Then the folder that comes once the window is open.
 */
const RECORDED = [
  {
    name: "cyrus-no-alice",
    unlisted: { path: "user.bob", label: "bob" },
    later: "shared.Annonces",
    tree: [
      ...["0 Brouillons", "0 Envoyés", "0 Indésirables", "0 Corbeille", "0 alpha", "0 Annonces", "0 Clients"],
      ...["1 Dupont", "2 Archives", "0 Courrier", "0 INBOX (x)", "1 Sous-dossier", "0 Notes", "0 Projets"],
      ...["0 Rapports", "0 Vieux", "1 2019", "0 Zeta", "0 user (x)", "1 bob (x)", "2 Archive", "2 Partage", "2 Sent"],
      ...["2 Trash", "0 Dossiers partagés (x)", "1 Archive", "1 Sent", "1 shared", "2 Nouveau public", "2 Spam"],
      ...["1 Spam", "1 Trash"],
    ],
  },
  {
    name: "courier-alice",
    unlisted: { path: "#shared", label: "#shared" },
    later: "#shared.bob.Partage",
    tree: [
      ...["0 Brouillons", "0 Envoyés", "0 Archives", "0 Indésirables", "0 Corbeille", "0 alpha", "0 Annonces"],
      ...["0 Clients", "1 Dupont", "2 Archives", "2 Spam", "0 Projets", "0 Vieux", "1 2019", "0 Zeta"],
      ...["0 #shared (x)", "1 bob (x)", "2 Archive", "2 Sent", "2 Trash", "0 shared (x)", "1 Public (x)"],
      ...["2 Annonces", "2 Archive", "2 Spam", "2 Trash"],
    ],
  },
];

describe.skipIf(!CORPORA).each(RECORDED)("the folders that $name lists", ({ name, unlisted, later, tree }) => {
  let replay: ListReplay | undefined;
  let recorded = new Map<string, string[]>();
  const app = appForSuite({
    async prepare(world: World) {
      recorded = await answersIn(join(CORPORA ?? "", "imap-lists", `${name}.txt`));
      // Another program makes a folder once the window is open.
      const without = new Map(recorded);
      for (const [command, lines] of recorded) {
        without.set(
          command,
          lines.filter((line) => !line.endsWith(` ${later}`) && !line.endsWith(` "${later}"`)),
        );
      }
      replay = await ListReplay.start(world.servers.setting("CA_FILE"), without);
      const off = { enabled: false, baseUrl: "" };
      const imap = { host: "localhost", port: replay.port, security: "tls", username: "alice" };
      await world.registerAccount({ imap, smtp: null, caldav: off, carddav: off });
    },
  });
  afterAll(() => replay?.stop());

  it("shows in the rule editor where each folder lies, and offers no level that the server did not list", async () => {
    const offered = await destinations(app.main);
    expect(offered).toEqual(tree);
    // Drawn open beside it, as a list in the page: the picture of the page leaves out the desktop's own menus.
    await app.main.evaluate(`
      const select = document.querySelector('select[aria-label="Dossier de destination"]');
      const list = Object.assign(select.cloneNode(true), { id: "opened", size: select.options.length });
      list.style.cssText = "position: fixed; top: 1rem; right: 1rem; height: auto; font: inherit; z-index: 9";
      document.body.append(list);`);
    await app.main.screenshot(join(SCREENSHOTS, `rule-folders-${name}.png`));
    await app.main.evaluate("document.getElementById('opened').remove();");
    await app.main.click(button("Annuler"));
  });

  it("refuses to save a rule that files mail into that level", async () => {
    const rule = {
      id: "r",
      name: "r",
      enabled: true,
      accounts: [],
      matchMode: "all",
      conditions: [{ field: "subject", operator: "contains", value: "m" }],
      actions: [{ type: "moveTo", folder: unlisted.path }],
      stopAfter: false,
    };
    await expect(app.main.invoke("rules_save", { rules: [rule] })).rejects.toMatchObject({
      code: "invalid_configuration",
      message: REFUSAL(unlisted.label),
    });
    expect(await app.main.invoke("rules_list")).toEqual([]);
  });

  it("lists the folders again when the user refreshes", async () => {
    replay!.answers = recorded;
    await refreshShows(app.main, later.split(".").at(-1)!);
  });
});

/**
 * Bob lets Alice file mail into Clients.Dupont and only read Lecture. Clients is left out of the list: a rule saved
 * before the program refused such a level files mail there.
 */
async function shareFolders(world: World): Promise<void> {
  const [alice, bob] = world.servers.users;
  await world.servers
    .mailbox(bob)
    .imap(
      "CREATE INBOX.Clients.Dupont",
      `SETACL INBOX.Clients.Dupont ${alice} lrswi`,
      "CREATE INBOX.Lecture",
      `SETACL INBOX.Lecture ${alice} lr`,
    );
  await world.servers.mailbox().deliver({ subject: "Privé", date: new Date(Date.now() - 3_600_000) });
  await world.registerAccount();
  const held = {
    id: "held",
    name: "Clients de Bob",
    enabled: true,
    accounts: [],
    matchMode: "all",
    conditions: [{ field: "subject", operator: "contains", value: "Devis" }],
    actions: [{ type: "moveTo", folder: "user.bob.Clients" }],
    stopAfter: false,
    activeSince: new Date(Date.now() - 86_400_000).toISOString(),
  };
  await world.profile.writeData("rules.json", [held]);
}

describe("a server that keeps the user's folders under INBOX beside shared ones", () => {
  const app = appForSuite({ layout: "shared", prepare: shareFolders });
  const mailbox = () => app.world.servers.mailbox();

  it("keeps a refusal in sight until it is closed, as an alert that the keyboard reaches", async () => {
    const { main } = app;
    await main.click(row(/Privé/));
    await main.click(button("Déplacer vers…"));
    await main.click(button("Lecture", { role: "dialog" }));
    const alert = { role: "alert" };
    const refusal = /^1 message non traité : Le serveur a refusé de déplacer le message vers « Lecture »/;
    await main.find(text(refusal, alert));
    await main.screenshot(join(SCREENSHOTS, "refusal-toast.png"));
    // Longer than a confirmation stays.
    await new Promise((resolve) => setTimeout(resolve, 3000));
    await main.find(text(refusal, alert));
    // Tab goes through the window, and then to the message.
    let reached = false;
    for (let presses = 0; presses < 80 && !reached; presses++) {
      await main.press(Key.TAB);
      reached = await main.evaluate(
        "return document.activeElement?.getAttribute('aria-label') === 'Fermer le message';",
      );
    }
    expect(reached).toBe(true);
    await main.press(Key.ENTER);
    await main.waitUntilGone(text(refusal));
    expect(await mailbox().count("INBOX")).toBe(1);
  });

  it("lists the folders again on a refresh, keeping the open folder and the selected message", async () => {
    const { main } = app;
    await main.click(folder("Réception"));
    await main.click(row(/Privé/));
    await mailbox().createFolders("INBOX.Nouveau");
    await refreshShows(main, "Nouveau");
    expect(await selectedRows(main)).toEqual([expect.stringContaining("Privé")]);
    await main.find({ role: "heading", name: "Privé" });
  });

  it("shows in the rule editor where each folder lies, and refuses a new rule the level that gathers folders", async () => {
    const { main } = app;
    expect(await destinations(main)).toEqual([
      ...["0 Nouveau", "0 user (x)", "1 bob (x)", "2 Clients (x)", "3 Dupont", "2 Lecture"],
      ...["0 Dossiers partagés (x)", "1 Spam"],
    ]);
    await main.click(button("Annuler"));
    const rule = { id: "new", name: "new", enabled: true, accounts: [], matchMode: "all", stopAfter: false };
    const filing = { ...rule, conditions: [{ field: "subject", operator: "contains", value: "m" }] };
    const held = (await main.invoke<object[]>("rules_list"))[0];
    await expect(
      main.invoke("rules_save", {
        rules: [held, { ...filing, actions: [{ type: "moveTo", folder: "user.bob.Clients" }] }],
      }),
    ).rejects.toMatchObject({ code: "invalid_configuration", message: REFUSAL("Clients") });
    expect(await main.invoke("rules_list")).toEqual([held]);
  });

  it("says in the history why a rule that holds a level which only gathers folders files nothing", async () => {
    const { main } = app;
    await waitFor("the window's first rules run", async () => {
      const [status] = await main.invoke<{ auto: { checkedAt: string | null } }[]>("rules_status");
      return status?.auto.checkedAt;
    });
    await mailbox().deliver({ subject: "Devis", date: new Date(Date.now() + 2000) });
    await main.click(button("Réglages"));
    await main.click(button("Règles"));
    await main.find(text(`Dernier passage automatique en échec : ${REFUSAL("Clients")}`));
    await main.click(button("Historique et bilans"));
    await main.find(text(new RegExp(`Échec : ${REFUSAL("Clients")}`)));
    expect(await mailbox().count("INBOX")).toBe(2);
  });
});
