import type { DraftGroup, RecipientField } from "../../bridge";
import { compareContacts, type Contact, type ContactGroup, searchText, searchWords } from "../../records";
import type { Directory } from "./directory";
import { groupRecipient } from "./groups";
import { commit, type RecipientLine } from "./lines";

const MAX_SUGGESTIONS = 8;
const MAX_GROUP_SUGGESTIONS = 3;

export interface ContactSuggestion {
  kind: "contact";
  contact: Contact;
  address: string;
  /** The vCard types of the address. */
  label: string;
}

export type Suggestion = ContactSuggestion | { kind: "group"; group: DraftGroup };

interface Entry<Item> {
  item: Item;
  /** Folded. */
  texts: string[];
}

/** The directory folded and sorted once, so that a keystroke costs one pass over it. */
export interface SuggestionIndex {
  contacts: readonly Contact[];
  addresses: Entry<ContactSuggestion>[];
  groups: Entry<ContactGroup>[];
}

const frenchOrder = new Intl.Collator("fr-FR");
const fold = (text: string) => searchText(text).trim();

function addressEntries(contact: Contact): Entry<ContactSuggestion>[] {
  const names = [contact.firstName, contact.lastName, contact.displayName, contact.organization ?? ""].map(fold);
  return contact.emails
    .filter(({ value }) => value.trim())
    .map(({ value, label }) => ({
      item: { kind: "contact", contact, address: value.trim(), label },
      texts: [...names, fold(value)],
    }));
}

export function indexDirectory({ contacts, groups }: Pick<Directory, "contacts" | "groups">): SuggestionIndex {
  return {
    contacts,
    addresses: contacts
      .flatMap(addressEntries)
      .sort(
        ({ item: a }, { item: b }) =>
          compareContacts(a.contact, b.contact) || frenchOrder.compare(a.address, b.address),
      ),
    groups: groups
      .map((group) => ({ item: group, texts: [fold(group.name)] }))
      .sort((a, b) => frenchOrder.compare(a.item.name, b.item.name)),
  };
}

function score(texts: readonly string[], query: string, words: readonly string[]): number {
  if (texts.some((text) => text.startsWith(query))) return 0;
  const ownWords = texts.flatMap((text) => text.split(/[^\p{L}\p{N}]+/u));
  return words.every((word) => ownWords.some((own) => own.startsWith(word))) ? 1 : 2;
}

/** The items that hold every word, the best first, and otherwise in the order of the index. */
function search<Item>(entries: readonly Entry<Item>[], typed: string): Item[] {
  const [query, words] = [fold(typed), searchWords(typed)];
  if (words.length === 0) return [];
  return entries
    .filter(({ texts }) => words.every((word) => texts.some((text) => text.includes(word))))
    .map(({ item, texts }) => ({ item, score: score(texts, query, words) }))
    .sort((a, b) => a.score - b.score)
    .map(({ item }) => item);
}

/** For what is being typed: groups, then contacts, without those that the line has already. */
export function suggest(index: SuggestionIndex, line: RecipientLine, field: RecipientField): Suggestion[] {
  const groups = search(index.groups, line.typed)
    .filter((group) => !line.groups.some(({ groupId }) => groupId === group.id))
    .slice(0, MAX_GROUP_SUGGESTIONS)
    .map((group): Suggestion => ({ kind: "group", group: groupRecipient(group, index.contacts, field) }));
  const taken = new Set(line.addresses.map((address) => address.toLowerCase()));
  const contacts = search(index.addresses, line.typed).filter(
    ({ address }) => !taken.has(address.toLowerCase()) && taken.add(address.toLowerCase()),
  );
  return [...groups, ...contacts].slice(0, MAX_SUGGESTIONS);
}

export function takeSuggestion(line: RecipientLine, suggestion: Suggestion): RecipientLine {
  if (suggestion.kind === "contact") return commit(line, suggestion.address);
  return { ...line, groups: [...line.groups, suggestion.group], typed: "" };
}
