import { useState } from "react";
import { keepVisible, listSelection, type PickModifiers, selectOnly } from "../../records";
import type { ShownEvent } from "../events/shownEvents";

export interface EventSelection {
  ids: ReadonlySet<number>;
  /** The selected events that are on show: nothing else is ever acted on. */
  events: ShownEvent[];
  pick: (id: number, modifiers: PickModifiers) => void;
  /** Selects one event alone, or none. */
  select: (id: number | null) => void;
  selectAll: () => void;
}

export function useEventSelection(ordered: readonly ShownEvent[]): EventSelection {
  const [selection, setSelection] = useState(() => selectOnly<number>(null));
  const shownIds = ordered.map(({ id }) => id);
  const ids = selection.selected.size > 1 ? keepVisible(selection.selected, shownIds) : selection.selected;
  if (ids !== selection.selected) setSelection({ ...selection, selected: ids });
  return {
    ids,
    events: ordered.filter(({ id }) => ids.has(id)),
    pick: (id, modifiers) => setSelection(listSelection(shownIds, selection, id, modifiers)),
    select: (id) => setSelection(selectOnly(id)),
    selectAll: () => setSelection({ ...selection, selected: new Set(shownIds) }),
  };
}
