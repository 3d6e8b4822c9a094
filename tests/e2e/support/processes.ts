import { type ChildProcessWithoutNullStreams, execFile, spawn } from "node:child_process";
import { once } from "node:events";
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { promisify } from "node:util";
import { type Absent, Hopeless, waitFor } from "./waiting";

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
  /** Whether it has ended and its output has been read to the end. */
  private closed = false;

  constructor(command: string[], env: Environment, input = "") {
    this.child = spawn("setpriv", ["--pdeathsig", "KILL", ...command], { env });
    this.child.stdout.setEncoding("utf8").on("data", (text: string) => (this.output += text));
    this.child.stderr.setEncoding("utf8").on("data", (text: string) => (this.errors += text));
    this.child.stdin.on("error", () => undefined).end(input);
    this.child.on("close", () => (this.closed = true));
    this.ended = once(this.child, "exit").then(([code, signal]) => {
      this.exitStatus = code === null ? `the signal ${String(signal)}` : `the status ${String(code)}`;
      return code as number | null;
    });
  }

  get pid(): number | undefined {
    return this.child.pid;
  }

  firstLine(): Promise<string> {
    return this.waitFor("its first line", () => /^.*(?=\n)/.exec(this.output)?.[0]);
  }

  /** Asks again until `probe` gives something, as `waitFor` does, but gives up at once if the program ends first. */
  waitFor<T>(what: string, probe: () => T | Absent | Promise<T | Absent>): Promise<T> {
    return waitFor(what, async () => {
      const found = await Promise.resolve()
        .then(probe)
        .catch((error: unknown) => {
          if (this.closed) throw this.endedBefore(what);
          throw error;
        });
      if ((found === undefined || found === null || found === false) && this.closed) throw this.endedBefore(what);
      return found;
    });
  }

  /** Waits for `step`, but fails at once, with the program's last words, if the program ends first. */
  async whileRunning<T>(what: string, step: Promise<T>): Promise<T> {
    const ending = this.ended.then((): never => {
      throw this.endedBefore(what);
    });
    ending.catch(() => undefined);
    return Promise.race([step, ending]);
  }

  private get name(): string {
    return this.child.spawnargs[3] ?? "";
  }

  private endedBefore(what: string): Hopeless {
    const { exitCode, signalCode } = this.child;
    const status = exitCode === null ? `the signal ${String(signalCode)}` : `the status ${String(exitCode)}`;
    const lastLines = this.errors.trimEnd().split("\n").slice(-LAST_LINES).join("\n");
    return new Hopeless(`${this.name} ended with ${status} before ${what}:\n${lastLines}`);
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
