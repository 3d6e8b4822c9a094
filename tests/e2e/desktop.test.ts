import { mkdir, readFile, realpath, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { expect, test } from "vitest";
import { ACCOUNT_ID, type World } from "./support";
import { appForSuite } from "./support/suite";

// A shell would make something else of this name.
const DOCUMENT = "Bilan $(exit) ; été.pdf";

/** Makes the desktop's application for PDF files and for folders one that leaves a link to what it was given. */
async function installViewer({ profile: { home } }: World): Promise<void> {
  const applications = join(home, ".local/share/applications");
  await mkdir(applications, { recursive: true });
  const entry = ["[Desktop Entry]", "Type=Application", "Name=Viewer", `Exec=ln -sfn %f ${home}/opened`];
  await writeFile(join(applications, "viewer.desktop"), entry.join("\n"));
  const defaults = ["[Default Applications]", "application/pdf=viewer.desktop", "inode/directory=viewer.desktop"];
  await writeFile(join(home, ".config/mimeapps.list"), defaults.join("\n"));
}

const app = appForSuite({
  async prepare(world) {
    await world.registerAccount();
    await installViewer(world);
    const conditions = [{ field: "subject", operator: "contains", value: "Urgent" }];
    const rule = { id: "1", name: "Urgences", enabled: false, matchMode: "all", conditions };
    await world.profile.writeData("rules.json", [{ ...rule, actions: [{ type: "addFlag" }] }]);
    const attachments = [
      { name: DOCUMENT, type: "application/pdf", content: "%PDF-1.4\n" },
      { name: "installer.sh", type: "application/x-sh", content: "exit" },
    ];
    await world.servers.mailbox().deliver({ subject: "Documents", attachments });
  },
});

test("a document opens in its application, and a program is only shown in its folder", async () => {
  const { home, downloadsFolder } = app.world.profile;
  const open = (index: number) =>
    app.main.invoke("mail_open_attachment", { accountId: ACCOUNT_ID, folder: "INBOX", uid: 1, index });
  const lastOpened = () => realpath(join(home, "opened"));

  expect(await open(0)).toMatchObject({ opened: true });
  await expect.poll(lastOpened).toBe(join(downloadsFolder, DOCUMENT));

  expect(await open(1)).toMatchObject({ opened: false });
  await expect.poll(lastOpened).toBe(downloadsFolder);
});

test("the save dialog gives the chosen path, or nothing when it is dismissed, and does not hold up the exit", async () => {
  const file = join(app.world.profile.home, "export.json");
  const showDialog = async () => {
    await app.main.evaluate("window.saved = __VELMOR_HOST__.invoke('rules_export_save', { excludePersonal: false });");
    await app.display.xdotool("windowactivate", "--sync", await app.display.findWindow("Enregistrer sous"));
  };
  const outcome = () => app.main.evaluate("return saved;");

  await showDialog();
  await app.display.xdotool("key", "Escape");
  expect(await outcome()).toBeNull();

  await showDialog();
  await app.display.answerSaveDialog("export.json");
  expect(await outcome()).toBe(file);
  expect(await readFile(file, "utf8")).toContain("Urgences");

  await showDialog();
  expect(await app.quit()).toBe(0);
});
