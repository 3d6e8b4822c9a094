import { once } from "node:events";
import { type AddressInfo, createServer } from "node:net";
import { expect, it, onTestFinished } from "vitest";
import { button, Key, text } from "./support";
import { listCount, READER, row, selectedRows } from "./support/mailView";
import { appForSuite } from "./support/suite";

const hoursAgo = (hours: number) => new Date(Date.now() - hours * 3_600_000);

const app = appForSuite({
  prepare: async (world) => {
    await world.registerAccount();
    await world.servers.mailbox().deliver(
      { subject: "Cantine", date: hoursAgo(3), text: "Menu de la semaine." },
      {
        subject: "Réunion de jeudi",
        from: "Zoé Marchand <zoe@test.invalid>",
        date: hoursAgo(2),
        text: "Bonjour,\n\nVoici l’ordre du jour.",
        attachments: [{ name: "Ordre du jour.pdf", type: "application/pdf", content: "%PDF-1.4" }],
      },
    );
  },
});

it("reads mail by mouse and by keyboard, and the server learns of it", async () => {
  const mailbox = app.world.servers.mailbox();
  await app.main.find(listCount("2 non lus"));
  await app.main.click(row(/Zoé Marchand.*Réunion de jeudi/));
  await app.main.find(text("Voici l’ordre du jour.", READER));
  await app.main.find(button(/Ordre du jour\.pdf/, READER));
  await expect.poll(() => mailbox.count("INBOX", "SEEN")).toBe(1);

  await app.main.press(Key.ARROW_DOWN, "s");
  await app.main.find(text("Menu de la semaine.", READER));
  await app.main.find(listCount("2 messages"));
  await expect.poll(() => mailbox.count("INBOX", 'SEEN FLAGGED SUBJECT "Cantine"')).toBe(1);
});

it("shows new mail without disturbing the message being read", async () => {
  await app.main.click(row(/Cantine/));
  const paragraph = await app.main.find(text("Menu de la semaine.", READER));
  await app.world.servers.mailbox().deliver({ subject: "Tout juste arrivé" });

  await app.main.find(row(/Tout juste arrivé/));
  await app.main.find(listCount("1 non lu"));
  expect(await selectedRows(app.main)).toEqual([expect.stringContaining("Cantine")]);
  // The very same element: the reader was not drawn anew.
  expect(await paragraph.isDisplayed()).toBe(true);
});

it("keeps a hostile message's style, runs nothing of it, connects nowhere and survives a click on its link", async () => {
  let connections = 0;
  const spy = createServer((socket) => {
    connections++;
    socket.destroy();
  }).listen(0, "127.0.0.1");
  onTestFinished(() => void spy.close());
  await once(spy, "listening");
  const url = `http://127.0.0.1:${(spy.address() as AddressInfo).port}`;
  const attack = "document.body.textContent = 'piraté'; parent.document.title = 'piraté'";
  await app.world.servers.mailbox().deliver({
    subject: "Offre piégée",
    html: `<head><meta http-equiv="refresh" content="0;url=${url}/refresh"><link rel="preconnect" href="${url}">
      <link rel="stylesheet" href="${url}/sheet"><style>@import "${url}/import";</style></head>
      <p style="color: rgb(200, 0, 50); background: url(${url}/background)">Texte en couleur</p>
      <script>${attack}</script><img src="${url}/pixel" onerror="${attack}"><iframe src="${url}/frame"></iframe>
      <p><a href="${url}/link" onclick="${attack}">Cliquez ici</a></p>`,
  });

  await app.main.click(row(/Offre piégée/));
  await app.main.find(text("1 image distante bloquée pour protéger votre vie privée."));
  const frame = { css: "iframe", name: "Contenu du message" };
  await app.main.inFrame(frame, () => app.main.click({ role: "link", name: "Cliquez ici" }));

  // A round trip through the core, which refuses a local address: the click has had its time.
  await app.main.click(button("Charger les images"));
  await app.main.find(text("Aucune image n’a pu être chargée."));
  await app.main.inFrame(frame, async () => {
    const paragraph = await app.main.find(text("Texte en couleur"));
    expect(await paragraph.getCssValue("color")).toBe("rgb(200, 0, 50)");
  });
  expect(await app.main.evaluate("return document.title;")).not.toBe("piraté");
  expect(connections).toBe(0);
});
