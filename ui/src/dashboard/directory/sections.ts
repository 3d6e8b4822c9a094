import type { DavAddressBook } from "../../bridge";
import { bookGroups, compareByName, type Contact, type ContactGroup } from "../../records";

export interface ContactSection {
  id: string;
  name: string;
  contacts: Contact[];
  /** Absent for the contacts that are in no group. */
  group?: ContactGroup;
}

/** Above it a message would be refused, and the window that opens could not trim it down. */
export const RECIPIENT_LIMIT = 100;

export interface SectionWriting {
  label: string;
  /** Absent when the section cannot be written to. */
  recipients?: Contact[];
}

/** How a section without a group record is written to: to the first address of each of its contacts. */
export function directWriting({ name, contacts }: ContactSection): SectionWriting {
  const recipients = contacts.filter((contact) => contact.emails.length > 0);
  if (recipients.length === 0) return { label: "Aucune adresse dans ce groupe." };
  if (recipients.length > RECIPIENT_LIMIT) {
    return { label: `Plus de ${RECIPIENT_LIMIT} destinataires : écrivez depuis votre sélection.` };
  }
  return { label: `Écrire au groupe ${name}`, recipients };
}

export type DirectoryRow =
  | { id: string; kind: "head"; section: ContactSection }
  | { id: string; kind: "contact"; contact: Contact }
  | { id: string; kind: "vacant" };

/** The groups, the inner address books, then whoever is in none. `contacts` come in their order. */
export function contactSections(
  contacts: readonly Contact[],
  groups: readonly ContactGroup[],
  books: readonly DavAddressBook[],
): ContactSection[] {
  const sectionOf = (id: string, group: ContactGroup): ContactSection => {
    const members = new Set(group.memberIds);
    return { id, name: group.name, contacts: contacts.filter((contact) => members.has(contact.id)), group };
  };
  const sections = [
    ...groups.toSorted(compareByName).map((group) => sectionOf(`group:${group.id}`, group)),
    ...bookGroups(books.toSorted(compareByName), contacts).map((group) => sectionOf(group.id, group)),
  ];
  const filed = new Set(sections.flatMap((section) => section.contacts));
  const others = contacts.filter((contact) => !filed.has(contact));
  return others.length > 0 ? [...sections, { id: "none", name: "Sans groupe", contacts: others }] : sections;
}

export function contactRows(contacts: readonly Contact[], sectionId = ""): DirectoryRow[] {
  return contacts.map((contact) => ({ id: `${sectionId}/${contact.id}`, kind: "contact", contact }));
}

/** Each section's head, followed by its contacts when it is open. */
export function sectionRows(sections: readonly ContactSection[], open: ReadonlySet<string>): DirectoryRow[] {
  return sections.flatMap((section): DirectoryRow[] => {
    const { id, contacts } = section;
    const head = { id, kind: "head", section } as const;
    if (!open.has(id)) return [head];
    return contacts.length > 0 ? [head, ...contactRows(contacts, id)] : [head, { id: `${id}/`, kind: "vacant" }];
  });
}
