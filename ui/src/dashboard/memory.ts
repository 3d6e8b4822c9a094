// What the dashboard finds again when it is shown. Only the layout outlives the page.
import { createStore, settingStore } from "../kit";
import { INBOXES } from "../records";
import { type PanelId, readLayout } from "./frame/layout";

function memory<Fields extends object>(start: Fields) {
  const store = createStore(start);
  return { ...store, change: (changes: Partial<Fields>) => store.update((fields) => ({ ...fields, ...changes })) };
}

export const dashboardLayout = settingStore("dashboardLayout", readLayout);

export const panelsMemory = memory<{ maximised: PanelId | null; chosen: PanelId }>({
  maximised: null,
  chosen: "messages",
});

export const messagesMemory = memory({
  scope: INBOXES,
  query: "",
  unreadOnly: false,
  messageId: null as number | null,
});

export const agendaMemory = memory({
  /** A day of the week on show; null follows the current week. */
  anchor: null as Date | null,
  day: null as Date | null,
  eventId: null as number | null,
});

interface ContactsMemory {
  query: string;
  contactId?: string;
  /** The row by which it was selected, since a contact may stand in several sections. */
  rowId?: string;
  cardOpen: boolean;
  openSections: ReadonlySet<string>;
}

export const contactsMemory = memory<ContactsMemory>({ query: "", cardOpen: false, openSections: new Set() });
