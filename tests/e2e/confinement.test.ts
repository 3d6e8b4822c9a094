import { expect, test } from "vitest";
import { text, Trap } from "./support";
import { appForSuite } from "./support/suite";

const app = appForSuite({ prepare: () => Promise.resolve() });

const FRAME = { css: "#probe" };

function showFrame(sandbox: string, html: string): Promise<void> {
  const script = `document.querySelector("#probe")?.remove();
    const frame = Object.assign(document.createElement("iframe"), { id: "probe", sandbox: args[0], srcdoc: args[1] });
    frame.style.cssText = "position: fixed; inset: 0; z-index: 9999; background: white";
    await new Promise((loaded) => { frame.onload = loaded; document.body.append(frame); });`;
  return app.main.evaluate(script, sandbox, html);
}

function post(command: string, body: string): Promise<unknown> {
  const script = `return (await fetch("ipc://command/" + args[0], { method: "POST", body: args[1] })).json();`;
  return app.main.evaluate(script, command, body);
}

test("each window reaches only its own commands", async () => {
  const refusal = (command: string) => `Command ${command} not allowed by ACL`;
  const compose = await app.openWindow("compose-1");
  for (const command of ["engine_status", "plugin:webview|create_webview_window"]) {
    await expect(compose.invoke(command)).rejects.toBe(refusal(command));
  }
  expect(await compose.invoke("accounts_list")).toEqual([]);
  await compose.evaluate("setTimeout(() => __VELMOR_HOST__.invoke('plugin:window|destroy'), 50);");
  await app.waitUntilClosed(compose);

  for (const command of ["app_quit_cancel", "plugin:window|destroy"]) {
    await expect(app.main.invoke(command)).rejects.toBe(refusal(command));
  }
  const elsewhere = { options: { label: "compose-2", url: ".example.invalid/" } };
  await expect(app.main.invoke("plugin:webview|create_webview_window", elsewhere)).rejects.toMatch("own pages");
});

test("a sandboxed frame has no bridge, and its requests run no command", async () => {
  const write = `await fetch("ipc://command/journal_write", { method: "POST", mode: args[1],
    body: JSON.stringify({ level: "info", scope: "test", message: args[0] }) }).catch(() => {});`;
  await showFrame("allow-scripts", "<p>Cadre</p>");

  await app.main.inFrame(FRAME, async () => {
    expect(await app.main.evaluate("return typeof __VELMOR_HOST__;")).toBe("undefined");
    for (const mode of ["cors", "no-cors"]) await app.main.evaluate(write, "from the frame", mode);
  });
  await app.main.evaluate(write, "from the page", "cors");

  const journal = await app.world.profile.readJournal();
  expect(journal).toContain("from the page");
  expect(journal).not.toContain("from the frame");
});

test("the page runs no inline script, reaches no network and stays on its origin", async () => {
  const trap = await Trap.set();
  const attempts = `const [url] = args;
    const failed = (element) => new Promise((done) => { element.onerror = done; document.head.append(element); });
    const make = (tag, properties) => Object.assign(document.createElement(tag), properties);
    window.stayed = true;
    for (const rel of ["preconnect", "dns-prefetch", "prefetch"]) document.head.append(make("link", { rel, href: url }));
    document.head.append(make("script", { text: "window.ran = true" }));
    open(url);
    for (const address of [url, "file:///etc/passwd", "about:blank"]) {
      location.href = address;
      await __VELMOR_HOST__.invoke("engine_status").catch(() => {});
    }
    await fetch(url).catch(() => {});
    await Promise.all([failed(make("img", { src: url })), failed(make("script", { src: url }))]);`;

  await app.main.evaluate(attempts, trap.url);

  const state = await app.main.evaluate("return [location.origin, window.stayed, window.ran ?? false];");
  expect(state).toEqual(["app://localhost", true, false]);
  expect(await trap.connections()).toBe(0);
});

test("a message's frame keeps its styles, and stays on show when its links are clicked", async () => {
  const trap = await Trap.set();
  const links = [`href="${trap.url}"`, `href="${trap.url}" target="_blank"`, 'href="#top"', 'href="/"'];
  const anchors = links.map((link, index) => `<a ${link}>Lien ${index}</a>`).join(" ");
  await showFrame("", `<style>p { color: rgb(1, 2, 3) }</style><p style="margin-top: 7px">${anchors}</p>`);

  await app.main.inFrame(FRAME, async () => {
    for (const index of links.keys()) await app.main.click(text(`Lien ${index}`));
    const paragraph = await app.main.find({ css: "p" });
    expect(await paragraph.getCssValue("color")).toMatch("(1, 2, 3");
    expect(await paragraph.getCssValue("margin-top")).toBe("7px");
  });
  expect(await trap.connections()).toBe(0);
});

test("malformed and deeply nested arguments are answered with an error", async () => {
  for (const command of ["journal_write", "plugin:event|emit"]) {
    for (const body of ["", "{", "7", '{"level":7,"event":7}', "[".repeat(100_000), `{"a":`.repeat(100_000)]) {
      expect(await post(command, body)).toMatch(/^invalid args `\w+` for command/);
    }
  }
  expect(await post("%ff%00", "{}")).toMatch("not allowed");
  expect(await app.main.invoke("engine_status")).toMatchObject({ accounts: 0 });
});

test("any unknown path gives the start page with its splash, and sounds can be decoded", async () => {
  const read = "return new TextDecoder().decode(await __VELMOR_HOST__.loadAsset(args[0]));";
  for (const path of ["/", "/index", "/no/such/page", "/%2e%2e%2f%2e%2e%2fetc/passwd"]) {
    expect(await app.main.evaluate(read, path)).toContain('aria-label="Démarrage de Velmor"');
  }
  const decode = `const bytes = await __VELMOR_HOST__.loadAsset("/sounds/08_ui_click.wav");
    return (await new OfflineAudioContext(1, 1, 44100).decodeAudioData(bytes)).duration;`;
  expect(await app.main.evaluate(decode)).toBeCloseTo(0.09, 1);
});
