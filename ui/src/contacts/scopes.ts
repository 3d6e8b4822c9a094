import { bookGroups, type Contact, type ContactGroup } from "../records";
import type { DavRecords } from "../state";

/** Which contacts the list shows. */
export type ContactScope = { kind: "all" } | { kind: "book"; id: string; name: string } | { kind: "group"; id: string };

export type Directory = Pick<DavRecords, "addressBooks" | "contacts" | "groups">;

export const ALL_CONTACTS: ContactScope = { kind: "all" };

export function scopeKey(scope: ContactScope): string {
  return scope.kind === "all" ? scope.kind : `${scope.kind}:${scope.id}`;
}

/** The group that one can write to in this scope: the group itself, or an inner book that acts as one. */
export function scopeGroup(
  scope: ContactScope,
  { addressBooks, contacts, groups }: Directory,
): ContactGroup | undefined {
  if (scope.kind === "all") return undefined;
  if (scope.kind === "group") return groups.find((group) => group.id === scope.id);
  const books = addressBooks.filter((book) => book.id === scope.id);
  return bookGroups(books, contacts)[0];
}

export function inScope(contacts: Contact[], scope: ContactScope, group: ContactGroup | undefined): Contact[] {
  if (scope.kind === "all") return contacts;
  if (scope.kind === "book") return contacts.filter((contact) => contact.addressBookId === scope.id);
  const members = new Set(group?.memberIds);
  return contacts.filter((contact) => members.has(contact.id));
}
