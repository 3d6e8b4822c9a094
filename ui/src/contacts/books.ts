import type { DavAddressBook } from "../bridge";
import { compareByName, type Contact, counted } from "../records";

const MAX_DEPTH = 6;

export interface BookLine {
  book: DavAddressBook;
  depth: number;
}

function branches(books: readonly DavAddressBook[], level: readonly DavAddressBook[], depth: number): BookLine[] {
  if (depth > MAX_DEPTH) return [];
  return level.toSorted(compareByName).flatMap((book) => [{ book, depth }, ...subBooks(books, book.id, depth + 1)]);
}

/** The books below one, each followed by its own. */
export function subBooks(books: readonly DavAddressBook[], bookId: string, depth = 1): BookLine[] {
  const children = books.filter((book) => book.parentId === bookId);
  return branches(books, children, depth);
}

/** Every book followed by those inside it, each level in the order of the names. */
export function bookTree(books: readonly DavAddressBook[]): BookLine[] {
  const ids = new Set<string | null>(books.map((book) => book.id));
  const roots = books.filter((book) => !ids.has(book.parentId));
  return branches(books, roots, 0);
}

/** How many contacts each book holds, by book id. */
export function bookSizes(contacts: readonly Contact[]): Map<string, number> {
  const sizes = new Map<string, number>();
  for (const { addressBookId } of contacts) sizes.set(addressBookId, (sizes.get(addressBookId) ?? 0) + 1);
  return sizes;
}

/** What the last synchronisation found in the book. */
export function bookInformation({ error, memberCount, ignoredMembers, unreadableMembers }: DavAddressBook): string {
  if (error) return `Erreur : ${error}`;
  if (memberCount === null) return "Pas encore synchronisé.";
  return [
    `${counted(memberCount, "fiche", "annoncée")} par le serveur`,
    ignoredMembers > 0 && `${ignoredMembers} élément(s) d’un autre type ignoré(s)`,
    unreadableMembers > 0 && `${unreadableMembers} fiche(s) illisible(s)`,
  ]
    .filter(Boolean)
    .join(" · ");
}
