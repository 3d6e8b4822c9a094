// The floor of any exchange with a server: the very requests that the program sent, from a client that reads nothing.
import { once } from "node:events";
import { readFileSync } from "node:fs";
import type { AddressInfo } from "node:net";
import { dirname, join } from "node:path";
import { connect, createSecureContext, createServer, type SecureContext, type TLSSocket } from "node:tls";
import type { Servers } from "../../tests/e2e/support/servers";

/** More than an IMAP completion line, even one that lists the server's capabilities after a login. */
const TAIL_SIZE = 4096;

/** One port of the test servers, and what a client sent to it. */
export class Replay {
  private readonly port: number;
  private readonly folder: string;
  private readonly trust: SecureContext;
  private readonly buffer = Buffer.alloc(1 << 16);
  private session?: Buffer;
  /** What was sent on each connection. */
  private recording: string[] = [];

  constructor(servers: Servers, portName: string) {
    this.port = Number(servers.setting(portName));
    this.folder = dirname(servers.setting("CA_FILE"));
    this.trust = createSecureContext({ ca: readFileSync(servers.setting("CA_FILE")) });
  }

  /** Gives `client` a port that leads to the server. Only what it sends after calling `begin` is kept. */
  async record(client: (port: number, begin: () => void) => Promise<void>): Promise<void> {
    const [key, cert] = ["key.pem", "cert.pem"].map((name) => readFileSync(join(this.folder, name)));
    const relay = createServer({ key, cert, noDelay: true }, (socket) => this.relay(socket));
    await once(relay.listen(0, "127.0.0.1"), "listening");
    await client((relay.address() as AddressInfo).port, () => (this.recording = []));
    relay.close();
  }

  /** Sends each recorded command once the one before it has completed. */
  async playImap(): Promise<void> {
    const commands = this.recording.join("").split("\r\n").slice(0, -1);
    let awaited = "\r\n* ";
    let tail = "\r\n";
    const socket = this.connect((length) => {
      tail = (tail + this.buffer.toString("latin1", Math.max(0, length - TAIL_SIZE), length)).slice(-TAIL_SIZE);
      // The last line, with the line end before it.
      const last = tail.slice(tail.lastIndexOf("\r\n", tail.length - 3));
      if (!tail.endsWith("\r\n") || !last.startsWith(awaited)) return;
      if (!last.startsWith(`${awaited}OK`)) return void socket.destroy(new Error(`IMAP refused: ${last}`));
      const command = commands.shift();
      if (command === undefined) return void socket.destroy();
      [awaited, tail] = [`\r\n${command.split(" ", 1)[0]} `, "\r\n"];
      socket.write(`${command}\r\n`, "latin1");
    });
    await once(socket, "close");
  }

  /** Sends each recorded request on its own connection, since Radicale closes it after the answer. */
  async playHttp(): Promise<void> {
    for (const request of this.recording) {
      let status: string | undefined;
      const socket = this.connect(() => (status ??= this.buffer.toString("latin1", 9, 12)));
      socket.write(request, "latin1");
      await once(socket, "close");
      if (status !== "207") throw new Error(`HTTP ${status} for ${request}`);
    }
  }

  /** Resumes the last TLS session, as a good client would. With `onRead`, what arrives overwrites one buffer. */
  private connect(onRead?: (length: number) => void): TLSSocket {
    const onread = onRead && { buffer: this.buffer, callback: (length: number) => (onRead(length), true) };
    const options = { host: "127.0.0.1", port: this.port, secureContext: this.trust, session: this.session, onread };
    return connect(options)
      .setNoDelay()
      .on("session", (session: Buffer) => (this.session = session));
  }

  private relay(client: TLSSocket): void {
    const { recording } = this;
    const position = recording.push("") - 1;
    const server = this.connect();
    client.on("data", (chunk: Buffer) => (recording[position] += chunk.toString("latin1")));
    client.on("error", () => server.destroy()).pipe(server);
    server.on("error", () => client.destroy()).pipe(client);
  }
}
