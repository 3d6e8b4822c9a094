import type { DavContactValue, DavContactWrite } from "../bridge";
import type { Contact } from "../records";

export interface ContactForm {
  /** Absent for a new contact. */
  contact?: Contact;
  addressBookId: string;
  firstName: string;
  lastName: string;
  displayName: string;
  organization: string;
  title: string;
  /** One value a line, like `phones`. */
  emails: string;
  phones: string;
  note: string;
}

export function contactForm(addressBookId: string, contact?: Contact): ContactForm {
  const lines = (values: DavContactValue[] = []) => values.map(({ value }) => value).join("\n");
  return {
    contact,
    addressBookId,
    firstName: contact?.firstName ?? "",
    lastName: contact?.lastName ?? "",
    displayName: contact?.displayName ?? "",
    organization: contact?.organization ?? "",
    title: contact?.title ?? "",
    emails: lines(contact?.emails),
    phones: lines(contact?.phones),
    note: contact?.note ?? "",
  };
}

/** What a blank display name stands for. */
export function fullName({ firstName, lastName }: Pick<ContactForm, "firstName" | "lastName">): string {
  return `${firstName} ${lastName}`.trim();
}

/** A new contact needs a name, and so does one that had it; a card that some phone wrote without may stay so. */
export function needsName(form: ContactForm): boolean {
  const before = form.contact;
  return (
    !form.displayName.trim() && !fullName(form) && (!before || Boolean(fullName(before) || before.displayName.trim()))
  );
}

/** A line keeps the label of the value that it still spells, wherever it has moved; a retyped one, that of its place. */
function valuesOf(text: string, before: readonly DavContactValue[], kind: "email" | "phone"): DavContactValue[] {
  const lines = text.split("\n").flatMap((line) => line.trim() || []);
  const unclaimed = new Set(before);
  const claim = (old: DavContactValue | undefined) => (old && unclaimed.delete(old) ? old : undefined);
  const origins = lines
    .map((line) => claim([...unclaimed].find(({ value }) => value.trim() === line)))
    .map((origin, position) => origin ?? claim(before[position]));
  const hasPrimary = origins.some((origin) => origin?.primary);
  return lines.map((value, position) => ({
    ...(origins[position] ?? { id: `${kind}-${position}`, label: "other", primary: position === 0 && !hasPrimary }),
    value,
  }));
}

export function contactWrite(form: ContactForm): DavContactWrite {
  const { contact, ...typed } = form;
  return {
    ...typed,
    resourceId: contact?.resourceId ?? null,
    etag: contact?.etag ?? null,
    uid: contact?.remoteId ?? null,
    displayName: form.displayName.trim() || fullName(form),
    emails: valuesOf(form.emails, contact?.emails ?? [], "email"),
    phones: valuesOf(form.phones, contact?.phones ?? [], "phone"),
  };
}
