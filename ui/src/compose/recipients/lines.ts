import type { DraftGroup, RecipientField } from "../../bridge";

/** One of the fields "À", "Cc" and "Cci". */
export interface RecipientLine {
  /** As typed, valid or not. */
  addresses: string[];
  groups: DraftGroup[];
  /** Not yet committed. */
  typed: string;
}

export type Recipients = Record<RecipientField, RecipientLine>;

export const FIELDS: readonly RecipientField[] = ["to", "cc", "bcc"];
export const FIELD_LABELS: Record<RecipientField, string> = { to: "À", cc: "Cc", bcc: "Cci" };

export function byField<Value>(valueOf: (field: RecipientField) => Value): Record<RecipientField, Value> {
  return { to: valueOf("to"), cc: valueOf("cc"), bcc: valueOf("bcc") };
}

/** Catches slips only: the core and the server have the last word. */
export function isAddress(text: string): boolean {
  return /^[^\s@<>]+@[^\s@<>]+\.[^\s@<>]+$/.test(text);
}

export function hasRecipients(line: RecipientLine): boolean {
  return line.addresses.length > 0 || line.groups.length > 0;
}

/** Makes an address of `text`, and empties the input. The very same line when that changes nothing. */
export function commit(line: RecipientLine, text = line.typed): RecipientLine {
  const address = text.trim().replace(/[,;]$/, "").trim();
  if (address && !line.addresses.includes(address)) {
    return { ...line, addresses: [...line.addresses, address], typed: "" };
  }
  return line.typed ? { ...line, typed: "" } : line;
}

export function withoutLastChip(line: RecipientLine): RecipientLine {
  if (line.addresses.length > 0) return { ...line, addresses: line.addresses.slice(0, -1) };
  return line.groups.length > 0 ? { ...line, groups: line.groups.slice(0, -1) } : line;
}

export function withGroupChanged(line: RecipientLine, changed: DraftGroup): RecipientLine {
  return { ...line, groups: line.groups.map((group) => (group.groupId === changed.groupId ? changed : group)) };
}

export function withoutGroup(line: RecipientLine, groupId: string): RecipientLine {
  return { ...line, groups: line.groups.filter((group) => group.groupId !== groupId) };
}

/** Keeps the first of the addresses that differ only in case. `taken` holds those to leave out, and grows. */
export function distinctAddresses(addresses: readonly string[], taken = new Set<string>()): string[] {
  return addresses.filter((address) => !taken.has(address.toLowerCase()) && taken.add(address.toLowerCase()));
}
