import type { KeyboardEvent } from "react";

const STEPS: Record<string, number | undefined> = { ArrowDown: 1, ArrowUp: -1 };

/** Lets the arrow keys take the focus from one `data-row` element of a list to the next. */
export function moveAmongRows(event: KeyboardEvent<HTMLElement>): void {
  const step = STEPS[event.key];
  if (!step) return;
  event.preventDefault();
  event.stopPropagation();
  const rows = [...event.currentTarget.querySelectorAll<HTMLElement>("[data-row]")];
  const target = event.target as HTMLElement;
  // A tool stands just after the row that it belongs to.
  const row = target.matches("[data-row]") ? target : target.previousElementSibling;
  rows[rows.findIndex((each) => each === row) + step]?.focus();
}

/** Gives the focus back to the selected row, as what it had opened closes. */
export function focusSelectedRow(list: HTMLElement | null): void {
  list?.querySelector<HTMLElement>("[data-row][aria-current]")?.focus();
}
