import { stat } from "node:fs/promises";
import { expect, test } from "vitest";
import { button, type Page, waitFor } from "./support";
import { run } from "./support/processes";
import { IDENTIFIER } from "./support/profile";
import { appForSuite } from "./support/suite";
import { EXECUTABLE } from "./support/world";

const app = appForSuite({ prepare: () => Promise.resolve() });

function countEvents(page: Page, event: string): Promise<void> {
  const script =
    "window.heard = []; window.stopListening = await __VELMOR_HOST__.listen(args[0], (value) => heard.push(value));";
  return page.evaluate(script, event);
}

const heard = (page: Page) => page.evaluate<unknown[]>("return heard;");

const askToQuit = () => run(["gapplication", "action", IDENTIFIER, "quit"], { env: app.env });

test("the main window opens at its size, answers commands and journals its start", async () => {
  expect(await app.main.size()).toEqual([1360, 860]);
  expect(await app.main.invoke("engine_status")).toEqual({ version: "1.0.1", accounts: 0 });
  expect(await app.world.profile.readJournal()).toMatch(
    /moteur prêt à \d+ ms\n.*fenêtre créée à \d+ ms\n.*page : début à \d+ ms\n[^]*page : fin à \d+ ms/,
  );
  expect((await stat(app.world.profile.dataFolder)).mode & 0o077).toBe(0);
});

test("a tooltip goes when its control is used, and comes back only over another control", async () => {
  const { display, main, program } = app;
  const shown = async () => (await display.windowsOf(program.pid ?? NaN)).length;
  const windows = await shown();
  const tooltip = (wanted: boolean) =>
    waitFor(`the tooltip ${wanted ? "shown" : "gone"}`, async () => (await shown()) > windows === wanted);
  const [x, y] = await app.pointOnScreen(main, button(/^Agenda/, { role: "navigation" }));
  await display.xdotool("mousemove", x, y);
  await tooltip(true);
  await display.xdotool("click", 1);
  await tooltip(false);
  // GTK would show it again at the least move of the pointer, over what the click opened.
  await display.xdotool("mousemove", x + 1, y + 1);
  await new Promise((resolve) => setTimeout(resolve, 1500));
  expect(await shown()).toBe(windows);

  const [otherX, otherY] = await app.pointOnScreen(main, button(/^Contacts/, { role: "navigation" }));
  await display.xdotool("mousemove", otherX, otherY);
  await tooltip(true);
  await display.xdotool("mousemove", 0, 0);
  await tooltip(false);
});

test("a second launch brings the minimised window forward, and ends", async () => {
  await app.display.xdotool("windowminimize", "--sync", await app.display.findWindow("Velmor"));

  await run([EXECUTABLE], { env: app.env });

  await expect.poll(() => app.display.activeTitle()).toBe("Velmor");
  expect((await app.world.profile.readJournal()).match(/moteur prêt/g)).toHaveLength(1);
});

test("the title bar takes the colours that its page asks for", async () => {
  await app.main.invoke("window_chrome_set", { caption: "#123456", text: "#ffffff" });

  const window = await app.display.findWindow("Velmor");
  const pixel = ["import", "-window", window, "-crop", "1x1+200+20", "-depth", "8", "txt:"];
  await expect.poll(() => run(pixel, { env: app.display.env })).toContain("#123456");
});

test("the page follows the desktop's colour scheme", async () => {
  const isDark = () => app.main.evaluate("return matchMedia('(prefers-color-scheme: dark)').matches;");
  await app.world.profile.setColourScheme("dark");
  await expect.poll(isDark).toBe(true);
  await app.world.profile.setColourScheme("light");
  await expect.poll(isDark).toBe(false);
});

test("an event reaches every window, and a window that listens decides on its own closing", async () => {
  const page = await app.openWindow("compose-1");
  await countEvents(page, "greeting");
  await app.main.evaluate("await __VELMOR_HOST__.emit('greeting', { text: 'Été </script> \\u2028' });");
  await expect.poll(() => heard(page)).toEqual([{ text: "Été </script> \u2028" }]);

  await countEvents(page, "window-close-requested");
  await app.display.requestClose("compose-1");
  await expect.poll(() => heard(page)).toHaveLength(1);
  expect(await app.isOpen(page)).toBe(true);

  await page.evaluate("stopListening(); await __VELMOR_HOST__.invoke('accounts_list');");
  await app.display.requestClose("compose-1");
  await app.waitUntilClosed(page);
});

test("the program outlives its main window, a second launch brings forward what is left, and it ends with its last", async () => {
  await app.openWindow("compose-2");
  const main = app.main;
  await app.display.requestClose("Velmor");
  await app.waitUntilClosed(main);

  await app.display.xdotool("windowminimize", "--sync", await app.display.findWindow("compose-2"));
  await run([EXECUTABLE], { env: app.env });
  await expect.poll(() => app.display.activeTitle()).toBe("compose-2");

  await app.display.requestClose("compose-2");

  expect(await app.program.ended).toBe(0);
});

test("quitting waits for the compose windows, which can call it off", async () => {
  await app.restart();
  const refusing = await app.openWindow("compose-3");
  await countEvents(refusing, "window-close-requested");
  await askToQuit();
  await expect.poll(() => heard(refusing)).toHaveLength(1);
  await refusing.invoke("app_quit_cancel");
  await refusing.reload(); // Its listener goes with its page.
  await app.display.requestClose("compose-3");
  await app.waitUntilClosed(refusing);

  await app.openWindow("compose-4");
  await askToQuit();

  expect(await app.program.ended).toBe(0);
});

test("a damaged accounts file is reported and left as it is; preferences outlive the program", async () => {
  await app.restart();
  await app.main.writeSetting("probe", 7);
  const damaged = '[{"id": "acc-1", ';
  await app.world.profile.writeData("accounts.json", damaged);
  await app.restart();

  await expect(app.main.invoke("accounts_list")).rejects.toMatchObject({ code: "accounts_corrupt" });
  expect(await app.main.evaluate("return localStorage.getItem('velmor.desktop.probe');")).toBe("7");
  await app.quit();
  expect(await app.world.profile.readData("accounts.json")).toBe(damaged);
});
