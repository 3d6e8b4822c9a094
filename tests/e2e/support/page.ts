import { readFileSync } from "node:fs";
import { mkdir, writeFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { inspect } from "node:util";
import { Key, type WebDriver, type WebElement } from "selenium-webdriver";
import { waitFor } from "./waiting";

const QUERY_SCRIPT = `${readFileSync(join(import.meta.dirname, "query.js"), "utf8")}\nreturn query(...arguments);`;

const MODIFIERS: string[] = [Key.CONTROL, Key.SHIFT, Key.ALT];

/**
 * The engine takes a screenshot at its next paint, which a view drawn without compositing makes only when something
 * changes: a pixel that fades between invisible shades makes one every 50 ms, and draws nothing.
 */
const REPAINTING = `const pixel = document.createElement("div");
  pixel.style.cssText = "position: fixed; left: 0; top: 0; width: 1px; height: 1px; background: black; " +
    "pointer-events: none; z-index: -2147483647; opacity: 0";
  document.body.append(pixel);
  let step = 0;
  const timer = setInterval(() => void (pixel.style.opacity = String((step++ % 2) * 0.001)), 50);
  window.velmorRepainting = () => { clearInterval(timer); pixel.remove(); };`;

/** Elements as a user would describe them. A text must match whole; a pattern matches anywhere. */
export interface Query {
  role?: string;
  /** The accessible name: a label, an aria-label, a title, a placeholder or, with a role, the text. */
  name?: string | RegExp;
  text?: string | RegExp;
  css?: string;
  within?: Query;
}

export const button = (name: string | RegExp, within?: Query): Query => ({ role: "button", name, within });
export const field = (name: string | RegExp, within?: Query): Query => ({
  css: "input, textarea, select, [contenteditable]",
  name,
  within,
});
export const text = (words: string | RegExp, within?: Query): Query => ({ text: words, within });

const portable = (wanted?: string | RegExp) =>
  wanted instanceof RegExp ? { source: wanted.source, flags: wanted.flags } : wanted;

const describe = (query: Query) => inspect(query, { breakLength: Infinity }).replace(/, \w+: undefined/g, "");

/** The page of one window. Every action waits for its element. Use one page at a time: they share a driver. */
export class Page {
  /** The window that each driver is on: switching needlessly would close an open menu. */
  private static readonly current = new WeakMap<WebDriver, string>();

  constructor(
    private readonly webDriver: WebDriver,
    readonly handle: string,
  ) {}

  /** Selenium itself, turned to this window, for whatever is missing here. */
  async driver(): Promise<WebDriver> {
    if (Page.current.get(this.webDriver) !== this.handle) await this.webDriver.switchTo().window(this.handle);
    Page.current.set(this.webDriver, this.handle);
    return this.webDriver;
  }

  /** Runs the body of an async function in the page, which finds `args` under that name. */
  async evaluate<T>(body: string, ...args: unknown[]): Promise<T> {
    const script = `const done = arguments[arguments.length - 1];
      (async (args) => { ${body} })([...arguments]).then(
        (value) => done({ value }), (error) => done({ error: error instanceof Error ? String(error) : error }));`;
    const outcome = await (await this.driver()).executeAsyncScript<{ value: T } | { error: unknown }>(script, ...args);
    if ("error" in outcome) throw outcome.error;
    return outcome.value;
  }

  /** Calls a command through this window's bridge. Rejects with the command's failure. */
  invoke<T = unknown>(command: string, args: object = {}): Promise<T> {
    return this.evaluate("return __VELMOR_HOST__.invoke(args[0], args[1]);", command, args);
  }

  /** What matches now, without waiting. */
  async findAll({ within, ...query }: Query): Promise<WebElement[]> {
    const root = within ? (await this.findAll(within))[0] : null;
    if (root === undefined) return [];
    const sent = JSON.stringify({ ...query, name: portable(query.name), text: portable(query.text) });
    return (await this.driver()).executeScript(QUERY_SCRIPT, JSON.parse(sent), root);
  }

  find(query: Query): Promise<WebElement> {
    return this.act(query, (element) => Promise.resolve(element));
  }

  async waitUntilGone(query: Query): Promise<void> {
    await waitFor(`${describe(query)} to go`, async () => (await this.findAll(query)).length === 0);
  }

  /** The text on show in the element, or in the whole page. */
  textOf(query?: Query): Promise<string> {
    if (!query) return this.evaluate("return document.body.innerText;");
    return this.act(query, (element) => this.evaluate("return args[0].innerText;", element));
  }

  valueOf(query: Query): Promise<string> {
    return this.act(query, (element) => this.evaluate("return args[0].value;", element));
  }

  /** Waits until the element is enabled and uncovered. `modifier` is a key to hold, such as `Key.CONTROL`. */
  async click(query: Query, modifier?: string): Promise<void> {
    await this.act(query, async (element) => {
      if (!(await element.isEnabled())) throw new Error("It is disabled");
      if (modifier) await this.webDriver.actions().keyDown(modifier).click(element).keyUp(modifier).perform();
      else await element.click();
    });
  }

  /** By its event: WebKit's driver ends a right click by releasing the left button, and then types no capitals. */
  async rightClick(query: Query): Promise<void> {
    const script = `const { x, y, width, height } = args[0].getBoundingClientRect();
      const press = { button: 2, clientX: x + width / 2, clientY: y + height / 2, bubbles: true, cancelable: true };
      args[0].dispatchEvent(new MouseEvent("contextmenu", press));`;
    await this.act(query, (element) => this.evaluate(script, element));
  }

  async doubleClick(query: Query): Promise<void> {
    await this.act(query, (element) => this.webDriver.actions().doubleClick(element).perform());
  }

  /** Replaces what a field holds, by typing. */
  async fill(query: Query, words: string): Promise<void> {
    await this.act(query, (element) => this.evaluate("args[0].focus();", element));
    await this.press(Key.CONTROL, "a");
    await this.press(words || Key.BACK_SPACE);
  }

  /** Picks the option with that text in a <select>. */
  async choose(query: Query, option: string): Promise<void> {
    const script = `const [select, wanted] = args;
      select.selectedIndex = [...select.options].find((each) => each.text === wanted).index;
      select.dispatchEvent(new Event("change", { bubbles: true }));`;
    await this.act(query, (element) => this.evaluate(script, element, option));
  }

  /** Types where the focus is, with any modifiers held: `press(Key.CONTROL, Key.ENTER)`, `press("Bonjour")`. */
  async press(...keys: string[]): Promise<void> {
    const held = keys.filter((key) => MODIFIERS.includes(key));
    const actions = (await this.driver()).actions({ async: true });
    for (const key of held) actions.keyDown(key);
    for (const key of keys
      .filter((each) => !held.includes(each))
      .join("")
      .replaceAll("\n", Key.RETURN)) {
      actions.keyDown(key).keyUp(key);
    }
    for (const key of held) actions.keyUp(key);
    await actions.perform();
  }

  /** Gives a file to a file input, even a hidden one, as the user's choice in the picker would. */
  async attach(
    file: {
      name: string;
      type: string;
      content: Buffer | string;
      /** Repeats the content, for a large file. */ times?: number;
    },
    css = "input[type=file]",
  ): Promise<void> {
    const script = `const [css, name, type, data, times] = args, chosen = new DataTransfer();
      const bytes = Uint8Array.from(atob(data), (byte) => byte.charCodeAt(0));
      chosen.items.add(new File(Array(times).fill(bytes), name, { type }));
      const input = document.querySelector(css);
      input.files = chosen.files;
      input.dispatchEvent(new Event("change", { bubbles: true }));`;
    await this.evaluate(
      script,
      css,
      file.name,
      file.type,
      Buffer.from(file.content).toString("base64"),
      file.times ?? 1,
    );
  }

  /** Runs `inside` with this page's operations turned to the frame's document. */
  async inFrame<T>(frame: Query, inside: () => Promise<T>): Promise<T> {
    await this.act(frame, (element) => this.webDriver.switchTo().frame(element));
    try {
      return await inside();
    } finally {
      await this.webDriver.switchTo().defaultContent();
    }
  }

  /** Stores a preference of the interface, which reads it at its next `reload`. */
  async writeSetting(name: string, value: unknown): Promise<void> {
    await this.evaluate("localStorage.setItem(args[0], args[1]);", `velmor.desktop.${name}`, JSON.stringify(value));
  }

  async reload(): Promise<void> {
    await (await this.driver()).navigate().refresh();
  }

  size(): Promise<[number, number]> {
    return this.evaluate("return [innerWidth, innerHeight];");
  }

  /** Saves the page as a PNG file, once its fonts are in and its transitions over. */
  async screenshot(file: string): Promise<void> {
    await this.evaluate(`await document.fonts.ready;
      const ending = document.getAnimations().filter((each) => each.effect.getComputedTiming().endTime < 1000);
      await Promise.allSettled(ending.map((each) => each.finished));`);
    await mkdir(dirname(file), { recursive: true });
    await this.evaluate(REPAINTING);
    try {
      await writeFile(file, await this.webDriver.takeScreenshot(), "base64");
    } finally {
      await this.evaluate("window.velmorRepainting();");
    }
  }

  /** Tries again when the element is missing, or is replaced between being found and being used. */
  private async act<T>(query: Query, action: (element: WebElement) => Promise<T>): Promise<T> {
    const done = await waitFor(describe(query), async () => {
      const [element] = await this.findAll(query);
      return element && { result: await action(element) };
    });
    return done.result;
  }
}
