import { Background, run } from "./processes";
import { homeEnvironment } from "./profile";
import { waitFor } from "./waiting";

/** A virtual screen with a window manager, and what a user can do to windows from outside their pages. */
export class Display {
  private constructor(
    readonly env: Record<string, string>,
    private readonly processes: Background[],
  ) {}

  /** `serverOptions` are further options of Xvfb. */
  static async start(home: string, serverOptions: string[] = []): Promise<Display> {
    const base = { PATH: process.env.PATH ?? "", ...homeEnvironment(home), LANG: "C.UTF-8" };
    const command = "Xvfb -displayfd 1 -screen 0 1920x1200x24 -nolisten tcp -noreset".split(" ");
    const server = new Background([...command, ...serverOptions], base);
    const env = { ...base, DISPLAY: `:${await server.firstLine()}` };
    const manager = new Background(["openbox", "--sm-disable"], env);
    const display = new Display(env, [manager, server]);
    await manager.waitFor("the window manager", () => display.xdotool("get_num_desktops"));
    return display;
  }

  async stop(): Promise<void> {
    for (const process of this.processes) await process.end("SIGTERM");
  }

  /** Real keys and pointer moves, and requests to the window manager. */
  async xdotool(...args: (string | number)[]): Promise<string> {
    return (await run(["xdotool", ...args.map(String)], { env: this.env })).trim();
  }

  /** The id of the window on show with that title. */
  findWindow(title: string): Promise<string> {
    const exactly = `^${title.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")}$`;
    return waitFor(`the window "${title}"`, () =>
      this.xdotool("search", "--onlyvisible", "--limit", 1, "--name", exactly),
    );
  }

  activeTitle(): Promise<string> {
    return this.xdotool("getactivewindow", "getwindowname");
  }

  /** As its close button does: the window manager asks the window, which may refuse, whatever has the focus. */
  async requestClose(title: string): Promise<void> {
    await run(["wmctrl", "-i", "-c", await this.findWindow(title)], { env: this.env });
  }

  /** Types a name into the save dialog and accepts it. */
  async answerSaveDialog(name: string): Promise<void> {
    await this.xdotool("windowactivate", "--sync", await this.findWindow("Enregistrer sous"));
    await this.xdotool("key", "ctrl+a", "type", name);
    await this.xdotool("key", "Return");
  }

  /** The windows of that process on show, its tooltips included. */
  async windowsOf(pid: number): Promise<string[]> {
    const ids = await this.xdotool("search", "--onlyvisible", "--pid", pid).catch(() => "");
    return ids.split("\n").filter(Boolean);
  }

  /** Where the window is on the screen, its frame included. */
  async geometry(window: string): Promise<{ x: number; y: number; width: number; height: number }> {
    const lines = (await this.xdotool("getwindowgeometry", "--shell", window)).split("\n");
    const value = (name: string) => Number(lines.find((line) => line.startsWith(`${name}=`))?.split("=")[1]);
    return { x: value("X"), y: value("Y"), width: value("WIDTH"), height: value("HEIGHT") };
  }

  /** The whole screen, title bars and native dialogs included. */
  async screenshot(file: string): Promise<void> {
    await run(["import", "-window", "root", file], { env: this.env });
  }
}
