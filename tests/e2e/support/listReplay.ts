import { once } from "node:events";
import { readFile } from "node:fs/promises";
import type { AddressInfo } from "node:net";
import { dirname, join } from "node:path";
import { createServer, type Server, type TLSSocket } from "node:tls";

/** The untagged answers to each command, as a server gave them. */
export type Answers = Map<string, string[]>;

/** Reads a file of "C: a COMMAND" lines, each followed by the server's "S: " lines. */
export async function answersIn(file: string): Promise<Answers> {
  const answers: Answers = new Map();
  let current: string[] | undefined;
  for (const line of (await readFile(file, "utf8")).split("\n")) {
    if (line.startsWith("C: a ")) answers.set(line.slice(5), (current = []));
    if (line.startsWith("S: * ")) current?.push(line.slice(3));
  }
  return answers;
}

/** Every folder opens empty. */
const EMPTY_FOLDER = ["* 0 EXISTS", "* 0 RECENT", "* OK [UIDVALIDITY 7]", "* OK [UIDNEXT 1]", "* FLAGS (\\Seen)"];

/** The answers that do not depend on the server that the folders come from. */
function commonAnswer(command: string): string[] | undefined {
  const [verb = "", ...rest] = command.split(" ");
  const name = rest.join(" ");
  switch (verb.toUpperCase()) {
    case "CAPABILITY":
      return ["* CAPABILITY IMAP4rev1 NAMESPACE UIDPLUS MOVE"];
    case "EXAMINE":
    case "SELECT":
      return EMPTY_FOLDER;
    case "STATUS":
      return [`* STATUS ${name.split(" (")[0]} (MESSAGES 0 UIDNEXT 1 UIDVALIDITY 7 UNSEEN 0)`];
    case "UID":
      return name.toUpperCase().startsWith("SEARCH") ? ["* SEARCH"] : [];
    case "SEARCH":
      return ["* SEARCH"];
    default:
      return undefined;
  }
}

/**
 * An IMAP server on loopback that lists folders as a recorded server did, each of them empty, and answers anything
 * else with OK. What it lists can be changed while it runs, as when another program makes a folder.
 */
export class ListReplay {
  private readonly sockets = new Set<TLSSocket>();

  private constructor(
    private readonly server: Server,
    public answers: Answers,
  ) {}

  /** With the certificate of the test servers, whose authority the program trusts. */
  static async start(caFile: string, answers: Answers): Promise<ListReplay> {
    const folder = dirname(caFile);
    const [key, cert] = await Promise.all([readFile(join(folder, "key.pem")), readFile(join(folder, "cert.pem"))]);
    const server = createServer({ key, cert });
    const replay = new ListReplay(server, answers);
    server.on("secureConnection", (socket) => replay.serve(socket));
    await once(server.listen(0, "127.0.0.1"), "listening");
    return replay;
  }

  get port(): number {
    return (this.server.address() as AddressInfo).port;
  }

  async stop(): Promise<void> {
    const closed = once(this.server.close(), "close");
    for (const socket of this.sockets) socket.destroy();
    await closed;
  }

  private serve(socket: TLSSocket): void {
    this.sockets.add(socket);
    socket.on("error", () => undefined).on("close", () => this.sockets.delete(socket));
    socket.setEncoding("utf8");
    socket.write("* OK ready\r\n");
    let pending = "";
    socket.on("data", (chunk: string) => {
      pending += chunk;
      for (let end = pending.indexOf("\r\n"); end >= 0; end = pending.indexOf("\r\n")) {
        this.answer(socket, pending.slice(0, end));
        pending = pending.slice(end + 2);
      }
    });
  }

  private answer(socket: TLSSocket, line: string): void {
    const [tag, ...words] = line.split(" ");
    const command = words.join(" ");
    if (command.toUpperCase() === "LOGOUT") {
      socket.end(`* BYE\r\n${tag} OK done\r\n`);
      return;
    }
    const listed = this.answers.get(command === 'LIST "" *' ? 'LIST "" "*"' : command);
    const responses = listed ?? commonAnswer(command) ?? [];
    socket.write([...responses, `${tag} OK done`].map((response) => `${response}\r\n`).join(""));
  }
}
