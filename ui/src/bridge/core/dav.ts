export interface DavCalendar {
  id: string;
  accountId: string;
  name: string;
  url: string;
  color: string;
  shared: boolean;
  readOnly: boolean;
  error: string | null;
}

export interface EventOccurrence {
  /** A 64-bit digest, rounded by the page's numbers: good for telling occurrences apart, never to be sent back. */
  id: number;
  uid: string;
  title: string;
  location: string;
  memo: string;
  occurrenceStart: string;
  occurrenceEnd: string;
  date: string;
  day: string;
  time: string;
  endTime: string;
  duration: string;
  allDay: boolean;
  recurring: boolean;
  accountId: string;
  calendarId: string;
  calendarName: string;
  calendarShared: boolean;
  readOnly: boolean;
  resourceId: string;
  etag: string;
}

export interface DavAddressBook {
  id: string;
  accountId: string;
  name: string;
  url: string;
  readOnly: boolean;
  path: string;
  parentId: string | null;
  memberCount: number | null;
  ignoredMembers: number;
  unreadableMembers: number;
  error: string | null;
}

/** One e-mail address or telephone number. */
export interface DavContactValue {
  id: string;
  value: string;
  label: string;
  primary: boolean;
}

export interface ContactView {
  id: string;
  uid: string;
  firstName: string;
  lastName: string;
  displayName: string;
  emails: DavContactValue[];
  phones: DavContactValue[];
  organization: string | null;
  title: string | null;
  note: string | null;
  accountId: string;
  addressBookId: string;
  addressBookName: string;
  resourceId: string;
  etag: string;
  readOnly: boolean;
}

export interface ContactGroupView {
  id: string;
  name: string;
  accountId: string;
  addressBookId: string;
  members: string[];
  unresolvedMembers: number;
}

interface ContactData {
  contacts: ContactView[];
  groups: ContactGroupView[];
  addressBooks: DavAddressBook[];
  errors: string[];
  syncedAt: string | null;
}

export interface ContactsResult extends ContactData {
  refreshed: boolean;
}

export interface DavSnapshot extends ContactData {
  calendars: DavCalendar[];
  events: EventOccurrence[];
  /** Collections that the synchronisation set aside, each with its reason. */
  ignored: string[];
}

export interface DavEventWrite {
  calendarId: string;
  /** Null, like `etag` and `uid`, for a new event. */
  resourceId: string | null;
  etag: string | null;
  uid: string | null;
  /** Where the edited occurrence began, so that the rest of its series keeps its dates. */
  occurrenceStart?: string | null;
  title: string;
  /** YYYY-MM-DD for an all-day event (whose end is exclusive), else YYYY-MM-DDTHH:MM in `timeZone`. */
  start: string;
  end: string;
  timeZone: string;
  allDay: boolean;
  location: string;
  memo: string;
}

export interface DavContactWrite {
  addressBookId: string;
  /** Null, like `etag` and `uid`, for a new contact. */
  resourceId: string | null;
  etag: string | null;
  uid: string | null;
  firstName: string;
  lastName: string;
  displayName: string;
  emails: DavContactValue[];
  phones: DavContactValue[];
  organization: string;
  title: string;
  note: string;
}
