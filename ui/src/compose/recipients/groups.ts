import type { DraftGroup, GroupMember, RecipientField } from "../../bridge";
import type { Contact, ContactGroup } from "../../records";
import { byField, distinctAddresses, isAddress, type Recipients } from "./lines";

/** The display name of the first contact that has each address, which is the key in lower case. */
export function namesByAddress(contacts: readonly Contact[]): Map<string, string> {
  const names = new Map<string, string>();
  for (const contact of contacts) {
    for (const { value } of contact.emails) {
      const address = value.trim().toLowerCase();
      if (!names.has(address)) names.set(address, contact.displayName);
    }
  }
  return names;
}

function memberAddresses(group: ContactGroup, contacts: readonly Contact[]): string[] {
  if (group.memberEmails.length > 0) return group.memberEmails;
  const memberIds = new Set(group.memberIds);
  const members = contacts.filter((contact) => memberIds.has(contact.id));
  return [...group.memberAddresses, ...members.map((contact) => contact.emails[0]?.value ?? "")];
}

/** The group as a recipient: its members as they are now, which later changes of the address book leave alone. */
export function groupRecipient(group: ContactGroup, contacts: readonly Contact[], field: RecipientField): DraftGroup {
  const names = namesByAddress(contacts.filter((contact) => contact.accountId === group.accountId));
  const addresses = memberAddresses(group, contacts).map((address) => address.trim());
  const members = distinctAddresses(addresses.filter(isAddress)).map((email) => ({
    email,
    name: names.get(email.toLowerCase()) ?? "",
  }));
  return { field, groupId: group.id, accountId: group.accountId, name: group.name, members, excluded: [] };
}

export function retainedMembers(group: DraftGroup): GroupMember[] {
  const excluded = new Set(group.excluded);
  return group.members.filter((member) => !excluded.has(member.email.toLowerCase()));
}

export function withMemberRetained(group: DraftGroup, member: GroupMember, retained: boolean): DraftGroup {
  const address = member.email.toLowerCase();
  const others = group.excluded.filter((excluded) => excluded !== address);
  return { ...group, excluded: retained ? others : [...others, address] };
}

export function withAllRetained(group: DraftGroup, retained: boolean): DraftGroup {
  return { ...group, excluded: retained ? [] : group.members.map((member) => member.email.toLowerCase()) };
}

/** The addresses that a send would take from the group. */
export function reachableAddresses(group: DraftGroup): string[] {
  return retainedMembers(group)
    .map((member) => member.email)
    .filter(isAddress);
}

/** The three lists with their groups written out. An address stays only where it comes first. */
export function expandRecipients(recipients: Recipients): Record<RecipientField, string[]> {
  const taken = new Set([""]);
  return byField((field) => {
    const { addresses, groups } = recipients[field];
    const all = [...addresses.map((address) => address.trim()), ...groups.flatMap(reachableAddresses)];
    return distinctAddresses(all, taken);
  });
}
