import { readdir, readFile } from "node:fs/promises";
import type { IncomingMessage } from "node:http";
import { request } from "node:https";
import { join } from "node:path";
import { text } from "node:stream/consumers";

const NAMESPACES = [
  'xmlns="DAV:"',
  'xmlns:cal="urn:ietf:params:xml:ns:caldav"',
  'xmlns:card="urn:ietf:params:xml:ns:carddav"',
  'xmlns:ical="http://apple.com/ns/ical/"',
].join(" ");

export interface DavServer {
  url: string;
  ca: string;
  password: string;
  /** Where the server keeps its files. */
  root: string;
  /** Writes the collections whose id begins with "shared-", which their own user may only read. */
  colleague: string;
}

/** One user's calendars and address books on the server. Events and cards are given as their content lines. */
export class DavHome {
  constructor(
    private readonly user: string,
    private readonly server: DavServer,
  ) {}

  createCalendar(id: string, name: string, colour = "#4f8a3d"): Promise<void> {
    return this.createCollection(id, name, "<cal:calendar/>", `<ical:calendar-color>${colour}</ical:calendar-color>`);
  }

  createAddressBook(id: string, name: string): Promise<void> {
    return this.createCollection(id, name, "<card:addressbook/>");
  }

  async putEvent(calendar: string, uid: string, lines: string[]): Promise<void> {
    const event = ["BEGIN:VEVENT", `UID:${uid}`, "DTSTAMP:20240101T000000Z", ...lines, "END:VEVENT"];
    const body = ["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Velmor//Tests//FR", ...event, "END:VCALENDAR", ""];
    await this.request("PUT", `${calendar}/${uid}.ics`, body.join("\r\n"));
  }

  async putCard(book: string, uid: string, lines: string[]): Promise<void> {
    const body = ["BEGIN:VCARD", "VERSION:3.0", `UID:${uid}`, ...lines, "END:VCARD", ""];
    await this.request("PUT", `${book}/${uid}.vcf`, body.join("\r\n"));
  }

  /** The text of each event or card of a collection, with its lines unfolded. */
  async items(collection: string): Promise<string[]> {
    const folder = join(this.server.root, this.user, collection);
    const names = (await readdir(folder)).filter((name) => !name.startsWith("."));
    const items = await Promise.all(names.map((name) => readFile(join(folder, name), "utf8")));
    return items.map((item) => item.replace(/\r?\n[ \t]/g, ""));
  }

  /** Any request below the user's home. Fails unless it succeeds. */
  async request(method: string, path: string, body = ""): Promise<string> {
    const { url, ca, password, colleague } = this.server;
    const auth = `${path.startsWith("shared-") ? colleague : this.user}:${password}`;
    const headers = { "Content-Length": Buffer.byteLength(body) };
    const response = await new Promise<IncomingMessage>((resolve, reject) => {
      request(`${url}${this.user}/${path}`, { method, auth, ca, headers }, resolve).on("error", reject).end(body);
    });
    const answer = await text(response);
    if ((response.statusCode ?? 0) >= 300) throw new Error(`${method} ${path}: ${response.statusCode} ${answer}`);
    return answer;
  }

  private async createCollection(id: string, name: string, type: string, more = ""): Promise<void> {
    // The server makes a user's home at that user's first request.
    await this.request("PROPFIND", "");
    const properties = `<resourcetype><collection/>${type}</resourcetype><displayname>${name}</displayname>${more}`;
    await this.request("MKCOL", `${id}/`, `<mkcol ${NAMESPACES}><set><prop>${properties}</prop></set></mkcol>`);
  }
}
