import type { DavHome } from "../support/dav";
import { colleagues, fullName, guide, parents, type Person } from "./people";

const uidOf = (who: Person) => who.address.replace(/@.*/, "");

function card(who: Person): string[] {
  return [
    `FN:${fullName(who)}`,
    `N:${who.last};${who.first};;;`,
    `EMAIL;TYPE=${who.organisation ? "WORK" : "HOME"}:${who.address}`,
    who.phone && `TEL;TYPE=${who.phone.startsWith("06") ? "CELL" : "WORK"}:${who.phone}`,
    who.organisation && `ORG:${who.organisation}`,
    who.title && `TITLE:${who.title.replaceAll(",", "\\,")}`,
  ].filter((line) => line !== undefined);
}

function groupCard(name: string, members: Person[]): string[] {
  const lines = members.map((who) => `X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:${uidOf(who)}`);
  return [`FN:${name}`, `N:${name};;;;`, "X-ADDRESSBOOKSERVER-KIND:group", ...lines];
}

const { counsellor, maths, french, physics, sport } = colleagues;

const BOOKS = [
  {
    id: "college",
    name: "Collège",
    people: [...Object.values(colleagues), guide],
    group: groupCard("Équipe de 4e B", [counsellor, maths, french, physics, sport]),
  },
  {
    id: "familles",
    name: "Familles",
    people: Object.values(parents),
    group: groupCard("Parents de 4e B", [parents.lucas, parents.ines, parents.zoe]),
  },
];

export async function fillAddressBooks(dav: DavHome): Promise<void> {
  for (const { id, name, people, group } of BOOKS) {
    await dav.createAddressBook(id, name);
    await Promise.all(people.map((who) => dav.putCard(id, uidOf(who), card(who))));
    await dav.putCard(id, `groupe-${id}`, group);
  }
}
