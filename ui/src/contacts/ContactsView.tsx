import { useEffect, useState } from "react";
import { usePolling, useStore } from "../kit";
import { DAV_REFRESH_INTERVAL_MS, refreshContacts, useAccounts } from "../state";
import { BookColumn } from "./BookColumn";
import { CardColumn } from "./CardColumn";
import { ContactList } from "./ContactList";
import { ContactsOverlays } from "./ContactsOverlays";
import styles from "./ContactsView.module.css";
import { ContactsVisit } from "./ContactsVisit";
import { ListHeader } from "./ListHeader";
import { useContactKeys } from "./useContactKeys";
import { useListing } from "./useListing";

/** Books and groups, list and card. */
export function ContactsView() {
  const [visit] = useState(() => new ContactsVisit());
  const listing = useListing();
  usePolling(() => void refreshContacts(), DAV_REFRESH_INTERVAL_MS, useAccounts());
  useContactKeys(visit, listing);
  const created = useStore(visit.created);
  const { show } = listing;
  useEffect(() => {
    if (created === null) return;
    show(created);
    visit.created.set(null);
  }, [created, show, visit]);

  return (
    <div className={styles.view}>
      <BookColumn visit={visit} listing={listing} />
      <section className={styles.list} aria-label="Liste des contacts">
        <ListHeader visit={visit} listing={listing} />
        <ContactList visit={visit} listing={listing} />
      </section>
      <section className={styles.card} aria-label="Fiche du contact">
        <CardColumn visit={visit} listing={listing} />
      </section>
      <ContactsOverlays visit={visit} listing={listing} />
    </div>
  );
}
