import { readdir, readFile } from "node:fs/promises";
import { join } from "node:path";
import { DavHome } from "./dav";
import { Mailbox } from "./mailbox";
import { REPOSITORY, run } from "./processes";

const SCRIPT = join(REPOSITORY, "tests/support/servers.sh");

/** The account's own address, then a colleague's. */
export type Users = readonly [string, string];

/** Maildir is easy to look into; mdbox stays quick with large folders. */
export type MailStorage = "maildir" | "mdbox";

/** Radicale checks the cards that it is given; Xandikos keeps them as they come, as a phone wrote them. */
export type DavServerKind = "radicale" | "xandikos";

/** Where the folders live: side by side at the top, or the user's under "INBOX." beside other users' and shared ones. */
export type FolderLayout = "flat" | "shared";

export interface SentMessage {
  recipients: string[];
  /** As it came over the wire. */
  data: string;
}

/** Real mail and DAV servers on loopback. They accept mail for any address, and end with this process at the latest. */
export class Servers {
  private settings = new Map<string, string>();
  private ca = "";

  constructor(
    private readonly folder: string,
    readonly users: Users,
    private readonly storage: MailStorage,
    private readonly layout: FolderLayout = "flat",
    private readonly davServer: DavServerKind = "radicale",
  ) {}

  /** After a stop, they come back on the same ports with the same data. */
  async start(): Promise<void> {
    const options = ["--owner", `${process.pid}`, "--users", this.users.join(" "), "--any-recipient"];
    if (this.storage === "mdbox") options.push("--mdbox");
    if (this.layout === "shared") options.push("--shared-layout");
    if (this.davServer === "xandikos") options.push("--xandikos");
    const lines = (await run([SCRIPT, "start", this.folder, ...options])).trim().split("\n");
    this.settings = new Map(lines.map((line) => line.split("=") as [string, string]));
    this.ca = await readFile(this.setting("CA_FILE"), "utf8");
  }

  async stop(): Promise<void> {
    await run([SCRIPT, "stop", this.folder]);
  }

  /** One of the values that servers.sh prints, such as "IMAP_TLS_PORT". */
  setting(name: string): string {
    const value = this.settings.get(name);
    if (value === undefined) throw new Error(`The servers have no ${name}`);
    return value;
  }

  get password(): string {
    return this.setting("MAIL_PASSWORD");
  }

  get davUrl(): string {
    return `https://localhost:${this.setting("DAV_PORT")}/`;
  }

  mailbox(user = this.users[0]): Mailbox {
    return new Mailbox(user, { port: Number(this.setting("IMAP_TLS_PORT")), ca: this.ca, password: this.password });
  }

  get dav(): DavHome {
    const [user, colleague] = this.users;
    const root = this.setting("DAV_ROOT");
    return new DavHome(user, { url: this.davUrl, ca: this.ca, password: this.password, root, colleague });
  }

  /** What the submission server has accepted, oldest first. */
  async sent(): Promise<SentMessage[]> {
    const folder = this.setting("SENT_DIR");
    const names = (await readdir(folder)).sort();
    const files = await Promise.all(names.map((name) => readFile(join(folder, name), "utf8")));
    return files.map((file) => {
      const end = file.indexOf("\r\n\r\n");
      return { recipients: file.slice(0, end).match(/(?<=^RCPT TO:<)[^>]*/gim) ?? [], data: file.slice(end + 4) };
    });
  }

  /** An account on these servers, as `account_add` takes it. */
  account(user = this.users[0]) {
    const server = (port: string) => ({ host: "localhost", port: Number(this.setting(port)), security: "tls" });
    const dav = { enabled: true, baseUrl: this.davUrl };
    return {
      displayName: "Alice Martin",
      email: user,
      imap: { ...server("IMAP_TLS_PORT"), username: user },
      smtp: server("SMTP_TLS_PORT"),
      caldav: dav,
      carddav: dav,
    };
  }
}
