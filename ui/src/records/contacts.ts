import type { ContactGroupView, ContactView, DavAddressBook } from "../bridge";

export interface Contact extends Omit<ContactView, "uid" | "readOnly" | "organization" | "title" | "note"> {
  organization?: string;
  title?: string;
  note?: string;
  source: "carddav";
  /** The vCard's UID. */
  remoteId: string;
  editable: boolean;
  /** Why it cannot be edited. */
  blockReason?: string;
}

export interface ContactGroup {
  id: string;
  name: string;
  accountId: string;
  source: "carddav";
  /** Absent for an address book that acts as a group. */
  remoteId?: string;
  /** The contacts that its member entries name. */
  memberIds: string[];
  /** The member entries that name no contact. */
  memberAddresses: string[];
  /** The member entries that are e-mail addresses. */
  memberEmails: string[];
  unresolvedMembers: number;
}

export function contactRecord({ uid, readOnly, organization, title, note, ...received }: ContactView): Contact {
  return {
    ...received,
    organization: organization ?? undefined,
    title: title ?? undefined,
    note: note ?? undefined,
    source: "carddav",
    remoteId: uid,
    editable: !readOnly,
    blockReason: readOnly ? "Carnet en lecture seule." : undefined,
  };
}

/** A group names each member by the UID of its card or by one of its addresses. */
export function groupRecord(group: ContactGroupView, contacts: readonly Contact[]): ContactGroup {
  const namesOf = (contact: Contact) => [contact.remoteId, ...contact.emails.map((email) => email.value)];
  const entries = new Set(group.members);
  const members = contacts.filter((contact) => namesOf(contact).some((name) => entries.has(name)));
  const matched = new Set(members.flatMap(namesOf));
  return {
    id: group.id,
    name: group.name,
    accountId: group.accountId,
    source: "carddav",
    remoteId: group.id,
    memberIds: members.map((contact) => contact.id),
    memberAddresses: group.members.filter((entry) => !matched.has(entry)),
    memberEmails: group.members.filter((entry) => entry.includes("@")),
    unresolvedMembers: group.unresolvedMembers,
  };
}

/** Some servers present groups as address books inside an address book. */
export function bookGroups(books: readonly DavAddressBook[], contacts: readonly Contact[]): ContactGroup[] {
  return books
    .filter((book) => book.parentId)
    .map((book): ContactGroup => ({
      id: `book:${book.id}`,
      name: book.name,
      accountId: book.accountId,
      source: "carddav",
      memberIds: contacts.filter((contact) => contact.addressBookId === book.id).map((contact) => contact.id),
      memberAddresses: [],
      memberEmails: [],
      unresolvedMembers: 0,
    }))
    .filter((group) => group.memberIds.length > 0);
}
