import type { DavAddressBook, DavCalendar, DavSnapshot } from "../bridge";
import { useStore } from "../kit";
import { type AgendaEvent, agendaEvent, type Contact, type ContactGroup, contactRecord, groupRecord } from "../records";
import { currentAccounts, useAccounts } from "./accounts";
import { davErrors, davRefreshesRunning, davSnapshots } from "./davRefresh";

/** The calendars and contacts of all loaded accounts. The lists keep their identity until a snapshot changes. */
export interface DavRecords {
  calendars: DavCalendar[];
  events: AgendaEvent[];
  addressBooks: DavAddressBook[];
  contacts: Contact[];
  groups: ContactGroup[];
  /** The collections that synchronisation set aside. */
  ignored: string[];
}

function eventsOf({ events, calendars }: DavSnapshot): AgendaEvent[] {
  const calendarsById = new Map(calendars.map((calendar) => [calendar.id, calendar]));
  return events.map((event) => agendaEvent(event, calendarsById.get(event.calendarId)));
}

function recordsOf(snapshots: DavSnapshot[]): DavRecords {
  const contacts = snapshots.flatMap((snapshot) => snapshot.contacts.map(contactRecord));
  return {
    calendars: snapshots.flatMap((snapshot) => snapshot.calendars),
    events: snapshots.flatMap(eventsOf),
    addressBooks: snapshots.flatMap((snapshot) => snapshot.addressBooks),
    contacts,
    groups: snapshots.flatMap((snapshot) => snapshot.groups.map((group) => groupRecord(group, contacts))),
    ignored: snapshots.flatMap((snapshot) => snapshot.ignored),
  };
}

// Shared by all the components that read the records, so that thousands of contacts are mapped once.
let mapped = { snapshots: [] as DavSnapshot[], records: recordsOf([]) };

function sharedRecords(snapshots: DavSnapshot[]): DavRecords {
  const unchanged =
    snapshots.length === mapped.snapshots.length &&
    snapshots.every((snapshot, index) => snapshot === mapped.snapshots[index]);
  if (!unchanged) mapped = { snapshots, records: recordsOf(snapshots) };
  return mapped.records;
}

export function useDavData(): DavRecords & { busy: boolean; errors: string[] } {
  const snapshots = useStore(davSnapshots);
  const records = sharedRecords(useAccounts().flatMap(({ id }) => snapshots.get(id) ?? []));
  return { ...records, busy: useStore(davRefreshesRunning, (count) => count > 0), errors: useStore(davErrors) };
}

/** The records as they stand, for work outside a component. */
export function currentDavRecords(): DavRecords {
  const snapshots = davSnapshots.get();
  return sharedRecords(currentAccounts().flatMap(({ id }) => snapshots.get(id) ?? []));
}
