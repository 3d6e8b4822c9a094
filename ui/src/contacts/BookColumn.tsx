import { BookUser, Contact, TriangleAlert, Users } from "lucide-react";
import { type MouseEvent, useMemo } from "react";
import { classes, Entry, kicker, Note } from "../kit";
import type { ContactGroup } from "../records";
import { useDavData } from "../state";
import styles from "./BookColumn.module.css";
import { bookInformation, bookSizes, bookTree } from "./books";
import type { PaneProps } from "./paneProps";
import { ALL_CONTACTS, type ContactScope, scopeGroup, scopeKey } from "./scopes";

function groupLabel({ name, unresolvedMembers }: ContactGroup): string {
  return unresolvedMembers > 0 ? `${name} · ${unresolvedMembers} membre(s) non résolu(s)` : name;
}

function groupSize({ memberEmails, memberIds, memberAddresses }: ContactGroup): number {
  return memberEmails.length || memberIds.length + memberAddresses.length;
}

export function BookColumn({ visit, listing }: PaneProps) {
  const data = useDavData();
  const { addressBooks, contacts, groups } = data;
  const tree = useMemo(() => bookTree(addressBooks), [addressBooks]);
  const sizes = useMemo(() => bookSizes(contacts), [contacts]);

  const entryFor = (scope: ContactScope, size: number) => ({
    count: { text: size },
    current: scopeKey(scope) === scopeKey(listing.scope),
    onClick: () => listing.setScope(scope),
    onContextMenu: (event: MouseEvent) => {
      event.preventDefault();
      if (scopeGroup(scope, data)) visit.menu.set({ scope, x: event.clientX, y: event.clientY });
    },
  });

  return (
    <nav className={styles.column} aria-label="Carnets et groupes" data-drag-region>
      <h2 className={classes(kicker, styles.heading)} data-drag-region>
        Carnets
      </h2>
      <Entry icon={Contact} label="Tous les contacts" {...entryFor(ALL_CONTACTS, contacts.length)} />
      {tree.map(({ book, depth }) => (
        <Entry
          key={book.id}
          className={classes(book.error && styles.warning)}
          icon={book.error ? TriangleAlert : BookUser}
          label={book.name}
          depth={depth}
          title={bookInformation(book)}
          {...entryFor({ kind: "book", id: book.id, name: book.name }, sizes.get(book.id) ?? 0)}
        />
      ))}
      <h2 className={classes(kicker, styles.heading)} data-drag-region>
        Groupes
      </h2>
      {groups.map((group) => (
        <Entry
          key={group.id}
          icon={Users}
          label={groupLabel(group)}
          title={groupLabel(group)}
          {...entryFor({ kind: "group", id: group.id }, groupSize(group))}
        />
      ))}
      {groups.length === 0 && <Note className={styles.note}>Les groupes CardDAV disponibles apparaîtront ici.</Note>}
    </nav>
  );
}
