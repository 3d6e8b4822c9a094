import { Builder, type WebDriver } from "selenium-webdriver";
import { Display } from "./display";
import { Page, type Query } from "./page";
import { Background, type Environment, reservePort, waitForListener } from "./processes";
import { waitFor } from "./waiting";
import { EXECUTABLE, World, type WorldOptions } from "./world";

export interface AppOptions extends WorldOptions {
  /** Fills the servers and the profile before the first launch. The default only registers the account. */
  prepare?: (world: World) => Promise<void>;
  /** The desktop's colour scheme. `Profile.setColourScheme` changes it later. */
  scheme?: "light" | "dark";
  /** Variables for the program alone, over those of its world and display; undefined removes one. */
  programEnv?: Environment;
}

interface Launch {
  program: Background;
  driverService: Background;
  driver: WebDriver;
  main: Page;
  knownWindows: Set<string>;
}

function started<T>(part: T | undefined): T {
  if (part === undefined) throw new Error("The application is not running");
  return part;
}

/** The real executable under WebDriver, on a display, a profile and servers of its own: many can run at once. */
export class App {
  private ownWorld?: World;
  private ownDisplay?: Display;
  private current?: Launch;

  constructor(readonly options: AppOptions = {}) {}

  get world(): World {
    return started(this.ownWorld);
  }

  get display(): Display {
    return started(this.ownDisplay);
  }

  get program(): Background {
    return started(this.current).program;
  }

  /** The main window's page. A new one after each launch. */
  get main(): Page {
    return started(this.current).main;
  }

  get env(): Environment {
    return { ...this.display.env, ...this.world.env, TZ: "Europe/Paris" };
  }

  async start(): Promise<void> {
    this.ownWorld = await World.start(this.options);
    this.ownDisplay = await Display.start(this.world.profile.home);
    await this.world.profile.setColourScheme(this.options.scheme ?? "light");
    await (this.options.prepare?.(this.world) ?? this.world.registerAccount());
    await this.launch();
  }

  async stop(): Promise<void> {
    await this.quit("SIGKILL");
    await this.ownDisplay?.stop();
    await this.ownWorld?.stop();
  }

  /** Starts the program, and waits until the interface has replaced the splash. */
  async launch(): Promise<void> {
    const [inspectorPort, driverPort] = await Promise.all([reservePort(), reservePort()]);
    const inspector = `127.0.0.1:${inspectorPort}`;
    const env = { ...this.env, ...this.options.programEnv, VELMOR_AUTOMATION: "1", WEBKIT_INSPECTOR_SERVER: inspector };
    const program = new Background([EXECUTABLE], env);
    const driverService = new Background(
      ["WebKitWebDriver", `--port=${driverPort}`, `--target=${inspector}`],
      this.env,
    );
    // A program that dies as it starts (say, a web engine that cannot make its sandbox) is reported at once.
    const connecting = this.connect(program, driverService, inspectorPort, driverPort);
    await program.whileRunning("its window opened", connecting).catch(async (error: unknown) => {
      await Promise.all([program.end(), driverService.end()]);
      throw error;
    });
  }

  private async connect(program: Background, driverService: Background, inspectorPort: number, driverPort: number) {
    await Promise.all([inspectorPort, driverPort].map(waitForListener)).catch((cause: unknown) => {
      throw new Error(`${EXECUTABLE} did not start: ${program.errors}`, { cause });
    });
    const builder = new Builder().disableEnvironmentOverrides().usingServer(`http://127.0.0.1:${driverPort}`);
    const driver = await builder.withCapabilities({ browserName: "Velmor", timeouts: { script: 100_000 } }).build();
    const main = new Page(driver, await driver.getWindowHandle());
    this.current = { program, driverService, driver, main, knownWindows: new Set([main.handle]) };
    await waitForInterface(main);
  }

  /** Ends the program, and gives its exit code. "SIGKILL" is a crash: the program is told nothing. */
  async quit(signal: NodeJS.Signals = "SIGTERM"): Promise<number | null | undefined> {
    const launch = this.current;
    this.current = undefined;
    const code = await launch?.program.end(signal);
    await launch?.driverService.end();
    return code;
  }

  async restart(signal?: NodeJS.Signals): Promise<void> {
    await this.quit(signal);
    await this.launch();
  }

  /** The page of the window that opened since the last call, such as a compose window. */
  async nextWindow(): Promise<Page> {
    const { driver, knownWindows } = started(this.current);
    const handle = await waitFor("a new window", async () =>
      (await driver.getAllWindowHandles()).find((each) => !knownWindows.has(each)),
    );
    knownWindows.add(handle);
    const page = new Page(driver, handle);
    await waitForInterface(page);
    return page;
  }

  /** Opens a window with that label's permissions, and that title, on a page that leaves its closing alone. */
  async openWindow(label: string): Promise<Page> {
    const options = { label, title: label, width: 760, height: 680 };
    await this.main.invoke("plugin:webview|create_webview_window", { options });
    return this.nextWindow();
  }

  async isOpen(page: Page): Promise<boolean> {
    return (await started(this.current).driver.getAllWindowHandles()).includes(page.handle);
  }

  async waitUntilClosed(page: Page): Promise<void> {
    await waitFor("the window to close", async () => !(await this.isOpen(page)));
  }

  /**
   * Where the middle of the element is on the screen, for the pointer that `display.xdotool` moves. The page fills
   * the window under its title bar, inside a frame as wide on each side.
   */
  async pointOnScreen(page: Page, query: Query, title = "Velmor"): Promise<[number, number]> {
    const frame = await this.display.geometry(await this.display.findWindow(title));
    const [width, height] = await page.size();
    const border = (frame.width - width) / 2;
    const element = await page.find(query);
    const { x, y } = await element.getRect().then((rect) => ({
      x: rect.x + rect.width / 2,
      y: rect.y + rect.height / 2,
    }));
    return [Math.round(frame.x + border + x), Math.round(frame.y + frame.height - border - height + y)];
  }

  /** Gives the window's page that size. */
  async resize(page: Page, width: number, height: number): Promise<void> {
    await (await page.driver()).manage().window().setRect({ width, height });
    await waitFor(`a page of ${width} × ${height}`, async () => (await page.size()).join() === `${width},${height}`);
  }
}

async function waitForInterface(page: Page): Promise<void> {
  const drawn = "return document.querySelector('#root > :not(.velmor-splash)') !== null;";
  await waitFor("the interface to draw", () => page.evaluate<boolean>(drawn));
}

/** For a script outside the test runner, such as one that takes screenshots. */
export async function withApp(options: AppOptions, use: (app: App) => Promise<void>): Promise<void> {
  const app = new App(options);
  try {
    await app.start();
    await use(app);
  } finally {
    await app.stop();
  }
}
