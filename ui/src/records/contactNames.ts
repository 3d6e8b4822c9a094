import type { Contact } from "./contacts";
import { searchText } from "./searchText";

type Named = Pick<Contact, "firstName" | "lastName" | "displayName">;

const nameOrder = new Intl.Collator("fr-FR", { sensitivity: "base", numeric: true, ignorePunctuation: true });

const LABEL_WORDS = new Map([
  ["work", "Travail"],
  ["home", "Domicile"],
  ["cell", "Mobile"],
  ["mobile", "Mobile"],
  ["iphone", "Mobile"],
  ["fax", "Fax"],
  ["pager", "Bipeur"],
  ["voice", "Téléphone"],
  ["main", "Principal"],
  ["other", "Autre"],
]);
const SILENT_TYPES = ["", "internet", "pref", "voice"];

/** "DURAND Claire" */
export function listName({ firstName, lastName, displayName }: Named): string {
  return `${lastName.trim().toUpperCase()} ${firstName.trim()}`.trim() || displayName.trim();
}

/** The letter under which a list files the contact. */
export function indexLetter(contact: Named): string {
  const [first = ""] = listName(contact);
  return searchText(first).toUpperCase();
}

/** "Principale · Collège des Trois-Tilleuls" */
export function positionText({ title, organization }: Pick<Contact, "title" | "organization">): string {
  return [title, organization].filter(Boolean).join(" · ");
}

/** The order of address books and of groups. */
export function compareByName(left: { name: string }, right: { name: string }): number {
  return left.name.localeCompare(right.name, "fr-FR");
}

function sortKey({ firstName, lastName, displayName }: Named): [string, string] {
  return lastName || firstName ? [lastName, firstName] : [displayName, ""];
}

/** The order of every list of contacts. */
export function compareContacts(left: Named, right: Named): number {
  const [a, b] = [sortKey(left), sortKey(right)];
  return (
    nameOrder.compare(a[0], b[0]) ||
    nameOrder.compare(a[1], b[1]) ||
    nameOrder.compare(left.displayName, right.displayName)
  );
}

/** What the vCard types of an address or a number say, in French. */
export function labelWords(label: string, kind: "email" | "phone"): string {
  const all = label
    .toLowerCase()
    .split(/[\s,;]+/)
    .map((piece) => piece.replace(/^(x-|type=)/, ""));
  const pieces = all.join("") === "voice" ? ["voice"] : all.filter((piece) => !SILENT_TYPES.includes(piece));
  const translations = new Set(pieces.flatMap((piece) => LABEL_WORDS.get(piece) ?? []));
  if (translations.size > 0) return [...translations].join(" · ");
  const [own] = pieces;
  if (own) return own.charAt(0).toUpperCase() + own.slice(1);
  return kind === "email" ? "E-mail" : "Téléphone";
}
