import { useMemo, useState } from "react";
import { clamp } from "../kit";
import {
  type Contact,
  contactSearch,
  ensureSelected,
  keepVisible,
  listSelection,
  type PickModifiers,
  selectOnly,
} from "../records";
import { handOver, useDavData } from "../state";
import { ALL_CONTACTS, inScope, scopeGroup } from "./scopes";
import { groupMailing } from "./writing";

export type Listing = ReturnType<typeof useListing>;

function searchedTexts({ displayName, organization, title, emails, phones }: Contact) {
  return [displayName, organization, title, ...[...emails, ...phones].map(({ value }) => value)];
}

function useSelection(listed: readonly Contact[]) {
  const [openedId] = useState(() => handOver.get().contactId ?? null);
  const [selection, setSelection] = useState(selectOnly(openedId));
  const [reveal, setReveal] = useState(openedId === null ? null : { id: openedId });
  const ids = useMemo(() => listed.map(({ id }) => id), [listed]);
  const kept = keepVisible(selection.selected, ids);
  if (kept !== selection.selected) setSelection({ ...selection, selected: kept });

  // Without a selection, the first contact stands for it.
  const marked: ReadonlySet<string> = kept.size > 0 ? kept : new Set(ids.slice(0, 1));
  const activeId = selection.anchor !== null && marked.has(selection.anchor) ? selection.anchor : [...marked][0];
  return {
    selected: listed.filter(({ id }) => kept.has(id)),
    marked,
    activeId,
    reveal,
    pick: (id: string, modifiers: PickModifiers) => setSelection(listSelection(ids, selection, id, modifiers)),
    include: (id: string) => setSelection({ selected: ensureSelected(kept, id), anchor: id }),
    selectAll: () => setSelection({ selected: new Set(ids), anchor: ids[0] ?? null }),
    selectNone: () => setSelection(selectOnly<string>(null)),
    show: (id: string) => {
      setSelection(selectOnly(id));
      setReveal({ id });
    },
    step: (direction: 1 | -1) => {
      const id = ids[clamp(ids.indexOf(activeId ?? "") + direction, 0, ids.length - 1)];
      if (id === undefined) return;
      setSelection(selectOnly(id));
      setReveal({ id });
    },
  };
}

/** Where the user stands among the contacts: the scope, the search and the selection. */
export function useListing() {
  const { addressBooks, contacts, groups } = useDavData();
  const [scope, setScope] = useState(ALL_CONTACTS);
  const [query, setQuery] = useState("");
  const search = useMemo(() => contactSearch(contacts, searchedTexts), [contacts]);
  const group = useMemo(
    () => scopeGroup(scope, { addressBooks, contacts, groups }),
    [scope, addressBooks, contacts, groups],
  );
  const mailing = useMemo(() => group && groupMailing(group, contacts), [group, contacts]);
  const listed = useMemo(() => inScope(search(query), scope, group), [search, query, scope, group]);
  return { scope, setScope, query, setQuery, mailing, listed, ...useSelection(listed) };
}
