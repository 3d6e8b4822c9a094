/** The address of "Name <address>". It is in the last pair of brackets, since the name may hold some too. */
export function bareAddress(entry: string): string {
  const close = entry.lastIndexOf(">");
  const open = close < 0 ? -1 : entry.lastIndexOf("<", close);
  return (open < 0 ? entry : entry.slice(open + 1, close)).trim();
}
