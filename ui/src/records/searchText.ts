const MARKS = /\p{M}/gu;

/** The form in which texts are compared by searches: lower case, without accents. */
export function searchText(text: string): string {
  // French has no casing rules of its own, and the locale-aware call is many times slower.
  return text.normalize("NFD").replace(MARKS, "").toLowerCase();
}

/** The words of a query, each of which a match must contain. */
export function searchWords(query: string): string[] {
  return searchText(query).split(/\s+/).filter(Boolean);
}
