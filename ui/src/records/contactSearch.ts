import { compareContacts } from "./contactNames";
import type { Contact } from "./contacts";
import { searchText, searchWords } from "./searchText";

/** The contacts that contain every word of a query, in their order. */
export type ContactSearch = (query: string) => Contact[];

/** Sorts the contacts and folds their texts once, so that a key press costs one pass over plain texts. */
export function contactSearch(
  contacts: readonly Contact[],
  textsOf: (contact: Contact) => (string | undefined)[],
): ContactSearch {
  const entries = contacts
    .toSorted(compareContacts)
    .map((contact) => ({ contact, folded: searchText(textsOf(contact).join(" ")) }));
  return (query) => {
    const words = searchWords(query);
    return entries.filter(({ folded }) => words.every((word) => folded.includes(word))).map(({ contact }) => contact);
  };
}
