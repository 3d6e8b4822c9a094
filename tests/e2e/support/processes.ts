import { type ChildProcessWithoutNullStreams, execFile, spawn } from "node:child_process";
import { once } from "node:events";
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { promisify } from "node:util";
import { waitFor } from "./waiting";

export type Environment = Record<string, string | undefined>;

export const REPOSITORY = join(import.meta.dirname, "../../..");

/** Runs a program to its end and gives its output. Fails when the program does. */
export async function run(command: string[], options: { env?: Environment; input?: string } = {}): Promise<string> {
  const [program = "", ...args] = command;
  const running = promisify(execFile)(program, args, { env: options.env });
  running.child.stdin?.on("error", () => undefined).end(options.input);
  return (await running).stdout;
}

/** How much of a program's error output a failure shows. */
const LAST_LINES = 20;

/** A program that runs beside this process, and that the kernel ends with it, however this one ends. */
export class Background {
  /** Its two output streams so far. */
  output = "";
  errors = "";
  /** The exit code, or null when a signal ended it. */
  readonly ended: Promise<number | null>;
  /** How it ended, in words, once it has. */
  exitStatus?: string;
  private readonly child: ChildProcessWithoutNullStreams;

  constructor(command: string[], env: Environment, input = "") {
    this.child = spawn("setpriv", ["--pdeathsig", "KILL", ...command], { env });
    this.child.stdout.setEncoding("utf8").on("data", (text: string) => (this.output += text));
    this.child.stderr.setEncoding("utf8").on("data", (text: string) => (this.errors += text));
    this.child.stdin.on("error", () => undefined).end(input);
    this.ended = once(this.child, "exit").then(([code, signal]) => {
      this.exitStatus = code === null ? `the signal ${String(signal)}` : `the status ${String(code)}`;
      return code as number | null;
    });
  }

  get pid(): number | undefined {
    return this.child.pid;
  }

  firstLine(): Promise<string> {
    return waitFor(`${this.child.spawnargs[3]} to start`, () => {
      if (this.child.exitCode !== null) throw new Error(this.errors);
      return /^.*(?=\n)/.exec(this.output)?.[0];
    });
  }

  /** Waits for `step`, but fails at once, with the program's last words, if the program ends first. */
  async whileRunning<T>(what: string, step: Promise<T>): Promise<T> {
    const name = this.child.spawnargs[3] ?? "";
    const ending = this.ended.then((): never => {
      const lastLines = this.errors.trimEnd().split("\n").slice(-LAST_LINES).join("\n");
      throw new Error(`${name} ended with ${this.exitStatus ?? ""} before ${what}:\n${lastLines}`);
    });
    ending.catch(() => undefined);
    return Promise.race([step, ending]);
  }

  end(signal: NodeJS.Signals = "SIGKILL"): Promise<number | null> {
    this.child.kill(signal);
    return this.ended;
  }
}

export async function reservePort(): Promise<number> {
  return Number(await run(["python3", "-S", join(REPOSITORY, "tests/support/servers/reserve_ports.py"), "1"]));
}

/** Asks the kernel rather than connecting: WebKit's inspector would take the probe for its one client. */
export async function waitForListener(port: number): Promise<void> {
  const listening = new RegExp(`:${port.toString(16).padStart(4, "0")} 0+:0000 0A`, "i");
  await waitFor(`port ${port} to open`, async () => listening.test(await readFile("/proc/net/tcp", "utf8")));
}
