import { useKeyDown } from "../kit";
import { isEditableTarget } from "../records";
import type { ContactsVisit } from "./ContactsVisit";
import type { Listing } from "./useListing";

type KeyCommands = Record<string, (() => void) | undefined>;

function commandsFor(event: KeyboardEvent, visit: ContactsVisit, listing: Listing): KeyCommands {
  if (visit.form.get() || isEditableTarget(event.target) || event.altKey) return {};
  if (event.ctrlKey || event.metaKey) return { a: listing.selectAll };
  const askToDelete = listing.selected.length > 0 ? () => visit.askToDelete(listing.selected) : undefined;
  return {
    escape: listing.selectNone,
    arrowdown: () => listing.step(1),
    arrowup: () => listing.step(-1),
    backspace: askToDelete,
    delete: askToDelete,
  };
}

export function useContactKeys(visit: ContactsVisit, listing: Listing): void {
  useKeyDown((event) => {
    const command = commandsFor(event, visit, listing)[event.key.toLowerCase()];
    if (!command) return;
    event.preventDefault();
    command();
  });
}
