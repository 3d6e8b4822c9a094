// The parts of the messages view, as a user would describe them.
import { button, type Page, type Query, text } from "./page";

export const READER: Query = { role: "region", name: "Lecture du message" };
export const DIALOG: Query = { role: "dialog" };

/** A row of the message list. */
export const row = (words: RegExp): Query => ({ role: "option", name: words, within: { role: "listbox" } });

/** A folder of the test account. Its name may be followed by a count. */
export const folder = (label: string): Query =>
  button(new RegExp(`^${label}( \\d+)?$`), { role: "region", name: "Alice Martin" });

export const menuItem = (label: string): Query => ({ role: "menuitem", name: new RegExp(`^${label}`) });

export function selectedRows(page: Page): Promise<string[]> {
  const rows = 'document.querySelectorAll("[role=option][aria-selected=true]")';
  return page.evaluate(`return [...${rows}].map((each) => each.innerText);`);
}

/** The count over the list, which is shown in capitals. */
export const listCount = (words: string): Query => text(words.toUpperCase());
