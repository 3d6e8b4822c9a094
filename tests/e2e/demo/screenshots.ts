// Takes pictures of every view of the demo, light and dark, at the smallest window and at a common one.
// Usage: tsx tests/e2e/demo/screenshots.ts [FOLDER [VIEW…]]   (default: build/screenshots, every view)
// The program is build/release/velmor, or the one that VELMOR_EXECUTABLE names.
import { join } from "node:path";
import { type App, button, Key, text, withApp } from "../support";
import { REPOSITORY } from "../support/processes";
import { demo } from "./index";

const [folder = join(REPOSITORY, "build/screenshots"), ...only] = process.argv.slice(2);
const rail = (view: string) => button(new RegExp(`^${view}`), { role: "navigation" });
const SIZES = [
  [980, 620],
  [1440, 900],
] as const;

/** Each view as a user first meets it, with something chosen where a view shows more then. */
const VIEWS: Record<string, (app: App) => Promise<void>> = {
  messages: async ({ main }) => {
    await main.click(rail("Messages"));
    await main.click({ role: "option", name: /Sortie au marais/ });
    await main.find({ css: "iframe[title='Contenu du message']" });
  },
  agenda: async ({ main }) => {
    await main.click(rail("Agenda"));
    await main.find(button("Synchroniser les agendas"));
  },
  month: async ({ main }) => {
    await main.click({ role: "tab", name: /^mois$/i });
    await main.find(button("Mois suivant (→)"));
  },
  contacts: async ({ main }) => {
    await main.click(rail("Contacts"));
    await main.find(text(/^coordonnées$/i));
  },
  dashboard: async ({ main }) => {
    await main.click(rail("Tableau de bord"));
    await main.find(text(/ rendez-vous$/));
  },
  settings: async ({ main }) => {
    await main.click(rail("Réglages"));
    await main.find(text(/^typographie$/i));
  },
};

/** Lets the synchronisation that a view starts, and the repaint of a resized window, end before the picture. */
const settle = () => new Promise((resolve) => setTimeout(resolve, 1500));

const chosen = Object.entries(VIEWS).filter(([name]) => only.length === 0 || only.includes(name));

async function shoot(app: App, name: string): Promise<void> {
  for (const [view, show] of chosen) {
    await show(app);
    await settle();
    await app.main.screenshot(join(folder, `${view}-${name}.png`));
  }
}

/** A reply, with its quotation and the signature, in a window of its smallest size. */
async function shootCompose(app: App, name: string): Promise<void> {
  await VIEWS.messages?.(app);
  await app.main.click(button(/^Répondre à tous/));
  const compose = await app.nextWindow();
  await app.resize(compose, 560, 460);
  await compose.find(text(/^Message cité/));
  await settle();
  await compose.screenshot(join(folder, `compose-${name}.png`));
  // The window goes before the keys are released.
  await compose.press(Key.CONTROL, "w").catch(() => undefined);
  await app.waitUntilClosed(compose);
}

for (const scheme of ["light", "dark"] as const) {
  await withApp({ ...demo, scheme }, async (app) => {
    for (const [width, height] of SIZES) {
      await app.resize(app.main, width, height);
      await shoot(app, `${scheme}-${width}`);
    }
    await shootCompose(app, scheme);
    await app.resize(app.main, ...SIZES[0]);
    for (const displayLevel of [-3, 3]) {
      await app.main.writeSetting("appearance", { displayLevel });
      await app.main.reload();
      await shoot(app, `${scheme}-${SIZES[0][0]}-level${displayLevel}`);
    }
  });
}
console.log(`Pictures in ${folder}`);
