import { expect, test } from "vitest";
import { button, field, type Page } from "./support";
import { appForSuite } from "./support/suite";

const app = appForSuite();

function look(page: Page): Promise<{ primary: string; size: string }> {
  return page.evaluate(`const style = getComputedStyle(document.documentElement);
    return { primary: style.getPropertyValue("--color-primary"), size: style.fontSize };`);
}

async function titleBarColours(): Promise<unknown> {
  return JSON.parse(await app.world.profile.readData("window-chrome.json"));
}

test("a change of appearance reaches an open compose window and the title bar, and outlives the program", async () => {
  await app.main.click(button("Nouveau message"));
  const compose = await app.nextWindow();
  await app.main.click(button("Réglages"));

  await app.main.click(button("Violet"));
  await app.main.click(button("Agrandir l’affichage"));

  await expect.poll(() => look(compose)).toEqual({ primary: "#c5a5f2", size: "16px" });
  await expect.poll(titleBarColours).toEqual({ caption: "#c5a5f2", text: "#17231b" });

  await app.main.click(button("Personnalisée"));
  await app.main.fill(field("Code hexadécimal"), "00FF00");
  await expect.poll(() => look(compose)).toEqual({ primary: "#85ff85", size: "16px" });

  await app.restart();
  expect(await look(app.main)).toEqual({ primary: "#85ff85", size: "16px" });
});

test("the title bar follows the desktop into the dark scheme", async () => {
  await app.main.click(button("Vert"));
  await app.world.profile.setColourScheme("dark");
  await expect.poll(titleBarColours).toEqual({ caption: "#2c5a1d", text: "#eef1f3" });
});

test("the window can decode the sounds that the program carries", async () => {
  const seconds = await app.main
    .evaluate<number>(`const file = await __VELMOR_HOST__.loadAsset("/sounds/02_send_success.wav");
    return (await new OfflineAudioContext(1, 1, 44100).decodeAudioData(file)).duration;`);
  expect(seconds).toBeCloseTo(0.48);
});

test("the mail columns begin and end on whole pixels, at every display level and width", async () => {
  const edges = `return [...document.querySelectorAll("[aria-label='Dossiers'], [aria-label='Liste des messages']")]
    .flatMap((column) => [column.getBoundingClientRect().left, column.getBoundingClientRect().right]);`;
  for (const displayLevel of [-3, 1, 3]) {
    await app.main.writeSetting("appearance", { displayLevel });
    await app.main.reload();
    await app.main.click(button(/^Messages/, { role: "navigation" }));
    await app.main.find({ role: "region", name: "Liste des messages" });
    for (const width of [980, 1237]) {
      await app.resize(app.main, width, 700);
      const found = await app.main.evaluate<number[]>(edges);
      expect(found).toHaveLength(4);
      expect(found, `level ${displayLevel}, ${width} px`).toEqual(found.map(Math.round));
    }
  }
});
