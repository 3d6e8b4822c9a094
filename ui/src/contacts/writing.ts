import { openComposeWindow } from "../bridge";
import { groupRecipient } from "../compose";
import type { Contact, ContactGroup } from "../records";

export const NO_VALID_ADDRESS = "Aucune adresse électronique valide dans ce groupe.";

export function hasAddress(contact: Contact): boolean {
  return contact.emails.length > 0;
}

/** Opens a message to one address, from that account or the usual one. */
export function writeTo(address: string, accountId?: string): void {
  openComposeWindow({ mode: "new", accountId, to: [address] });
}

/** Opens a message to the first address of each contact that has one, from their account when they share one. */
export function writeToContacts(contacts: readonly Contact[]): void {
  const [accountId, ...others] = new Set(contacts.filter(hasAddress).map((contact) => contact.accountId));
  const to = contacts.flatMap((contact) => contact.emails[0]?.value ?? []);
  openComposeWindow({ mode: "new", accountId: others.length === 0 ? accountId : undefined, to });
}

export interface GroupMailing {
  name: string;
  /** Those that a message to the group would reach. */
  addresses: string[];
  write: () => void;
}

export function groupMailing(group: ContactGroup, contacts: readonly Contact[]): GroupMailing {
  const recipient = groupRecipient(group, contacts, "to");
  return {
    name: group.name,
    addresses: recipient.members.map((member) => member.email),
    write: () => openComposeWindow({ mode: "new", accountId: group.accountId, groups: [recipient] }),
  };
}
