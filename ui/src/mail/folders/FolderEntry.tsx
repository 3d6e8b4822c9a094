import type { ComponentProps } from "react";
import { Entry } from "../../kit";

export interface EntryCount {
  value: number;
  /** It counts unread messages. */
  emphasised?: boolean;
  /** There may be more. */
  partial?: boolean;
}

function shownCount({ value, emphasised, partial }: EntryCount) {
  if (value === 0) return undefined;
  if (!partial) return { text: value, emphasised };
  const hint = `Au moins ${value} : une partie des messages n’est pas encore téléchargée.`;
  return { text: `${value}+`, hint, emphasised };
}

/** A line of a folder list that can be chosen. */
export function FolderEntry({ count, ...entry }: Omit<ComponentProps<typeof Entry>, "count"> & { count?: EntryCount }) {
  return <Entry count={count && shownCount(count)} {...entry} />;
}
