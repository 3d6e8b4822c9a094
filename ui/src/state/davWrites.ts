import { api, type DavContactWrite, type DavEventWrite, errorText } from "../bridge";
import { refreshCalendars, refreshDav } from "./davRefresh";

const DAY_MS = 86_400_000;

export interface DeletionOutcome {
  deleted: number;
  errors: string[];
}

interface Resource {
  accountId: string;
  resourceId: string;
  etag: string;
}

async function deleteInTurn<Item>(
  items: readonly Item[],
  remove: (item: Item) => Promise<null>,
): Promise<DeletionOutcome> {
  const errors: string[] = [];
  for (const item of items) await remove(item).catch((error) => errors.push(errorText(error)));
  return { deleted: items.length - errors.length, errors };
}

export async function saveEvent(accountId: string, event: DavEventWrite): Promise<void> {
  await api.davSaveEvent(accountId, event);
  await refreshCalendars();
}

export async function deleteEvents(events: readonly (Resource & { calendarId: string })[]): Promise<DeletionOutcome> {
  const outcome = await deleteInTurn(events, ({ accountId, calendarId, resourceId, etag }) =>
    api.davDeleteEvent(accountId, calendarId, resourceId, etag),
  );
  await refreshCalendars();
  return outcome;
}

export function refreshContacts(): Promise<void> {
  const now = Date.now();
  return refreshDav("contact", new Date(now).toISOString(), new Date(now + DAY_MS).toISOString());
}

export async function saveContact(accountId: string, contact: DavContactWrite): Promise<void> {
  await api.davSaveContact(accountId, contact);
  await refreshContacts();
}

export async function deleteContacts(
  contacts: readonly (Resource & { addressBookId: string })[],
): Promise<DeletionOutcome> {
  const outcome = await deleteInTurn(contacts, ({ accountId, addressBookId, resourceId, etag }) =>
    api.davDeleteContact(accountId, addressBookId, resourceId, etag),
  );
  await refreshContacts();
  return outcome;
}
