export interface ListSelection<Id> {
  /** In the order in which the rows were picked. */
  readonly selected: ReadonlySet<Id>;
  /** The row from which Shift extends. */
  readonly anchor: Id | null;
}

export interface PickModifiers {
  shift: boolean;
  toggle: boolean;
}

/** The selection of one row, or of none. */
export function selectOnly<Id>(id: Id | null): ListSelection<Id> {
  return { selected: new Set(id === null ? [] : [id]), anchor: id };
}

export function pickModifiers(event: { shiftKey: boolean; ctrlKey: boolean; metaKey: boolean }): PickModifiers {
  return { shift: event.shiftKey, toggle: event.ctrlKey || event.metaKey };
}

/** The selection after a click on the row `id`. */
export function listSelection<Id>(
  shown: readonly Id[],
  { selected, anchor }: ListSelection<Id>,
  id: Id,
  { shift, toggle }: PickModifiers,
): ListSelection<Id> {
  if (!shift && !toggle) return selectOnly(id);
  if (shift && anchor !== null) {
    const ends = [shown.indexOf(anchor), shown.indexOf(id)];
    if (!ends.includes(-1)) return { selected: new Set(shown.slice(Math.min(...ends), Math.max(...ends) + 1)), anchor };
  }
  const toggled = new Set(selected);
  if (!toggled.delete(id)) toggled.add(id);
  return { selected: toggled, anchor: id };
}

/** The selected ids that are still shown: the same set when all are. */
export function keepVisible<Id>(selected: ReadonlySet<Id>, shown: readonly Id[]): ReadonlySet<Id> {
  const kept = shown.filter((id) => selected.has(id));
  return kept.length === selected.size ? selected : new Set(kept);
}

/** What a right click on the row `id` acts on. */
export function ensureSelected<Id>(selected: ReadonlySet<Id>, id: Id): ReadonlySet<Id> {
  return selected.has(id) ? selected : new Set([id]);
}

/** Whether keys pressed on this element are typing, which single-key shortcuts must leave alone. */
export function isEditableTarget(target: EventTarget | null): boolean {
  return target instanceof HTMLElement && (target.isContentEditable || target.matches("input, textarea, select"));
}
