import { Mail, X } from "lucide-react";
import { ContactValues, writeTo } from "../../contacts";
import { IconButton, Note } from "../../kit";
import { type Contact, positionText } from "../../records";
import { contactName } from "./DirectoryList";
import styles from "./QuickCard.module.css";

export function QuickCard({ contact, onClose }: { contact: Contact; onClose: () => void }) {
  const writeButton = (address: string) => (
    <IconButton small icon={Mail} label={`Écrire à ${address}`} onClick={() => writeTo(address, contact.accountId)} />
  );
  return (
    <section className={styles.card} aria-label="Fiche du contact" tabIndex={-1} data-selectable>
      <header className={styles.header}>
        <div>
          <h3 className={styles.name}>{contactName(contact)}</h3>
          <Note>{positionText(contact)}</Note>
        </div>
        <IconButton small icon={X} label="Refermer la fiche (Échap)" onClick={onClose} />
      </header>
      <ContactValues contact={contact} addressButton={writeButton} />
      {contact.note && <p className={styles.note}>{contact.note}</p>}
      <Note>Carnet « {contact.addressBookName} »</Note>
    </section>
  );
}
