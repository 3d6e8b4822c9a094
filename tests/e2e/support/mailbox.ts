import { createInterface } from "node:readline";
import { connect } from "node:tls";
import { formatMail, type Mail } from "./mail";

export interface Delivery extends Mail {
  /** "INBOX" when absent. */
  folder?: string;
  /** IMAP flags and keywords, such as "\\Seen". */
  flags?: string[];
}

/** A folder's name as it travels: in modified UTF-7. */
export function folderPath(name: string): string {
  const utf16 = (run: string) => Buffer.from(run, "utf16le").swap16().toString("base64");
  return name
    .replaceAll("&", "&-")
    .replace(/[^ -~]+/g, (run) => `&${utf16(run).replace(/=+$/, "").replaceAll("/", ",")}-`);
}

const quoted = (folder: string) => JSON.stringify(folderPath(folder));

function internalDate(date: Date): string {
  const [, day, month, year, time] = date.toUTCString().split(" ");
  return `"${day}-${month}-${year} ${time} +0000"`;
}

/** One user's mail on the server, as another client sees and changes it. */
export class Mailbox {
  constructor(
    readonly address: string,
    private readonly server: { port: number; ca: string; password: string },
  ) {}

  /** Sends IMAP commands on a new connection and gives the untagged lines. Fails when one is refused. */
  async imap(...commands: string[]): Promise<string[]> {
    const socket = connect({ host: "127.0.0.1", port: this.server.port, ca: this.server.ca }).setNoDelay();
    const lines = createInterface({ input: socket, crlfDelay: Infinity });
    const waiting = [`LOGIN "${this.address}" "${this.server.password}"`, ...commands];
    const untagged = [];
    try {
      socket.write(`test ${waiting.shift()}\r\n`);
      for await (const line of lines) {
        if (!line.startsWith("test ")) untagged.push(line);
        else if (!line.startsWith("test OK")) throw new Error(`IMAP refused: ${line}`);
        else if (waiting.length > 0) socket.write(`test ${waiting.shift()}\r\n`);
        else return untagged;
      }
      throw new Error("The IMAP server hung up");
    } finally {
      socket.destroy();
    }
  }

  async createFolders(...names: string[]): Promise<void> {
    await this.imap(...names.flatMap((name) => [`CREATE ${quoted(name)}`, `SUBSCRIBE ${quoted(name)}`]));
  }

  /** In this order, each received at its date. A client that watches the inbox sees them arrive. */
  async deliver(...deliveries: Delivery[]): Promise<void> {
    const appends = deliveries.map(({ folder = "INBOX", flags = [], ...mail }) => {
      const message = formatMail(mail, this.address);
      const literal = `{${Buffer.byteLength(message)}+}\r\n${message}`;
      return `APPEND ${quoted(folder)} (${flags.join(" ")}) ${internalDate(mail.date ?? new Date())} ${literal}`;
    });
    await this.imap(...appends);
  }

  /** How many messages of the folder meet the IMAP search criteria, such as `SEEN SUBJECT "Réunion"`. */
  async count(folder: string, criteria = "ALL"): Promise<number> {
    const lines = await this.imap(`EXAMINE ${quoted(folder)}`, `SEARCH CHARSET UTF-8 ${criteria}`);
    return lines.find((line) => line.startsWith("* SEARCH"))?.match(/\d+/g)?.length ?? 0;
  }
}
