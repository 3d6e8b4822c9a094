import { type MouseEvent, useMemo } from "react";
import { useAppearance } from "../appearance";
import { Avatar, classes, GroupedList, groupRows, listRow, type PlacedRow } from "../kit";
import { avatarColour, type Contact, indexLetter, initialsOf, listName, pickModifiers } from "../records";
import styles from "./ContactList.module.css";
import { EmptyList } from "./EmptyList";
import type { PaneProps } from "./paneProps";
import { scopeKey } from "./scopes";
import type { Listing } from "./useListing";
import { writeTo } from "./writing";

const rowElementId = (contactId: string) => `contact-${contactId}`;

// A search lays the list out again at each key press.
const letters = new WeakMap<Contact, string>();

function letterOf(contact: Contact): string {
  const letter = letters.get(contact) ?? indexLetter(contact);
  letters.set(contact, letter);
  return letter;
}

function ContactRow({ row: contact, index, top, height, listing }: PlacedRow<Contact> & { listing: Listing }) {
  const address = contact.emails[0]?.value;
  const writeUnlessPicking = (event: MouseEvent) => {
    const { shift, toggle } = pickModifiers(event);
    if (address && !shift && !toggle) writeTo(address);
  };
  return (
    <div
      id={rowElementId(contact.id)}
      role="option"
      aria-selected={listing.marked.has(contact.id)}
      aria-posinset={index + 1}
      aria-setsize={listing.listed.length}
      className={classes(listRow, styles.row)}
      style={{ top: `${top}rem`, height: `${height}rem` }}
      onClick={(event) => listing.pick(contact.id, pickModifiers(event))}
      onDoubleClick={writeUnlessPicking}
      onContextMenu={() => listing.include(contact.id)}
    >
      <Avatar initials={initialsOf(contact.displayName)} color={avatarColour(contact.id)} />
      <div className={styles.lines}>
        <p className={styles.name}>{listName(contact)}</p>
        <p className={styles.detail}>{contact.title || contact.organization || address}</p>
      </div>
    </div>
  );
}

export function ContactList({ visit, listing }: PaneProps) {
  const { scope, query, listed, activeId } = listing;
  const { displayLevel } = useAppearance();
  const groups = useMemo(() => groupRows(listed, () => 3.6 + 0.25 * displayLevel, letterOf), [listed, displayLevel]);
  const openMenu = (event: MouseEvent) => {
    event.preventDefault();
    visit.menu.set({ x: event.clientX, y: event.clientY });
  };

  return (
    <GroupedList
      label="Contacts"
      groups={groups}
      drawRow={(placed) => <ContactRow key={placed.row.id} listing={listing} {...placed} />}
      activeElementId={activeId && rowElementId(activeId)}
      contentKey={`${scopeKey(scope)} ${query}`}
      reveal={listing.reveal}
      onContextMenu={openMenu}
      empty={<EmptyList scope={scope} query={query} />}
    />
  );
}
