/** The ending of a French plural: the singular follows 0 and 1. */
export function plural(count: number): string {
  return count > 1 ? "s" : "";
}

/** A number followed by words that all agree with it: `counted(2, "message", "ajouté")` is "2 messages ajoutés". */
export function counted(count: number, ...words: string[]): string {
  return [count, ...words.map((word) => word + plural(count))].join(" ");
}
