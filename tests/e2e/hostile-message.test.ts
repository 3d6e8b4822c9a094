import { expect, test } from "vitest";
import { button, text, Trap } from "./support";
import { appForSuite } from "./support/suite";

const app = appForSuite();

const DISC = '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><circle cx="32" cy="32" r="30"/></svg>';

test("a message shows the image that it carries and contacts nobody, even when asked for its remote images", async () => {
  const trap = await Trap.set();
  // Style sheets and escaped CSS get past the sanitiser: the document's own policy has to stop them.
  const html = `<link rel="preconnect" href="${trap.url}"><meta http-equiv="refresh" content="0;url=${trap.url}">
    <style>@import "${trap.url}"; @font-face { font-family: f; src: url(${trap.url}) }
      p { font-family: f; background: url(${trap.url}) }</style>
    <p style="border-image: \\75rl(${trap.url})">Bonjour</p>
    <img src="cid:logo" alt="Logo"><img src="${trap.url}"><iframe src="${trap.url}"></iframe>`;
  const logo = { name: "logo.svg", type: "image/svg+xml", content: DISC, contentId: "logo" };
  await app.world.servers.mailbox().deliver({ subject: "Piège", html, attachments: [logo] });
  await app.restart();

  await app.main.click(button(/^Messages/));
  await app.main.click(text("Piège"));
  await app.main.click(button("Charger les images"));
  await app.main.find(text("Aucune image n’a pu être chargée."));
  await app.main.inFrame({ css: 'iframe[title="Contenu du message"]' }, async () => {
    const image = await app.main.find({ css: 'img[alt="Logo"]' });
    expect(await image.getRect()).toMatchObject({ width: 64, height: 64 });
  });
  expect(await trap.connections()).toBe(0);
});
