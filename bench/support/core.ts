import { type ChildProcessByStdio, spawn } from "node:child_process";
import { EventEmitter, on, once } from "node:events";
import { mkdtemp } from "node:fs/promises";
import { join } from "node:path";
import type { Readable, Writable } from "node:stream";
import type { World } from "../../tests/e2e/support";
import { built, peakMemory } from "./programs";

const NEWLINE = 0x0a;

export interface Timed<T> {
  answer: T;
  /** Until the last byte of the answer had arrived, before it was parsed. */
  milliseconds: number;
}

/** The whole program without its windows, under velmor-drive. One call at a time. */
export class Core {
  private readonly child: ChildProcessByStdio<Writable, Readable, null>;
  private readonly heard = new EventEmitter();
  private partialLine: Buffer[] = [];

  private constructor(
    private readonly world: World,
    private readonly profile: string,
    public accountId = "",
  ) {
    this.child = spawn(built("velmor-drive"), [profile], {
      env: { ...world.env, TZ: "Europe/Paris" },
      stdio: ["pipe", "pipe", "inherit"],
    });
    this.child.stdout.on("data", (chunk: Buffer) => this.receive(chunk));
    this.child.on("exit", (code) => code !== 0 && this.heard.emit("error", new Error("velmor-drive has crashed")));
  }

  /** On a new profile, which has that account and does nothing in the background. */
  static async start(world: World, account: object = world.servers.account()): Promise<Core> {
    const core = new Core(world, await mkdtemp(join(world.folder, "core-")));
    await core.call("mail_watch_configure", { mode: "manual" });
    const added = await core.call<{ id: string }>("account_add", { account, password: world.servers.password });
    core.accountId = added.answer.id;
    return core;
  }

  /** Once this one has stopped: another process on the same files, with nothing in memory. */
  async successor(): Promise<Core> {
    const core = new Core(this.world, this.profile, this.accountId);
    await core.call("engine_status");
    return core;
  }

  async stop(): Promise<void> {
    this.child.stdin.end();
    await once(this.child, "exit");
  }

  get dataFolder(): string {
    return join(this.profile, "data");
  }

  get pid(): number {
    return this.child.pid ?? NaN;
  }

  peakMemory(): Promise<number> {
    return peakMemory(this.pid);
  }

  /** The account's id joins the arguments. Fails when the command does. */
  async call<T>(command: string, args: object = {}): Promise<Timed<T>> {
    const start = performance.now();
    this.child.stdin.write(`${JSON.stringify({ id: 1, command, args: { accountId: this.accountId, ...args } })}\n`);
    const [outcome, end] = (await once(this.heard, "answer")) as [{ ok: T } | { error: unknown }, number];
    if ("error" in outcome) throw new Error(`${command} failed: ${JSON.stringify(outcome.error)}`);
    return { answer: outcome.ok, milliseconds: end - start };
  }

  /** The payload of the first such event from now on. */
  async event<T>(name: string, wanted: (payload: T) => boolean): Promise<T> {
    for await (const [payload] of on(this.heard, name) as AsyncIterable<[T]>) if (wanted(payload)) return payload;
    throw new Error(`No ${name} came`);
  }

  private receive(chunk: Buffer): void {
    const end = chunk.indexOf(NEWLINE);
    if (end < 0) return void this.partialLine.push(chunk);
    const arrival = performance.now();
    const line = Buffer.concat([...this.partialLine, chunk.subarray(0, end)]).toString();
    this.partialLine = [];
    const message = JSON.parse(line) as { event?: string; payload?: unknown; progress?: unknown };
    if (message.event) this.heard.emit(message.event, message.payload);
    else if (!("progress" in message)) this.heard.emit("answer", message, arrival);
    this.receive(chunk.subarray(end + 1));
  }
}
