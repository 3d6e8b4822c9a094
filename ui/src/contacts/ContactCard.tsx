import { Copy, Mail, Pencil, Trash } from "lucide-react";
import { Avatar, Button, Card, Chip, copyText, IconButton, Note, Section, useStore } from "../kit";
import { avatarColour, type Contact, initialsOf, positionText } from "../records";
import { useDavData } from "../state";
import styles from "./ContactCard.module.css";
import type { ContactsVisit } from "./ContactsVisit";
import { ContactValues } from "./ContactValues";
import { isEditable } from "./deletion";
import { hasAddress, writeToContacts } from "./writing";

interface CardProps {
  visit: ContactsVisit;
  contact: Contact;
}

function Identity({ contact }: { contact: Contact }) {
  const { firstName, lastName, displayName } = contact;
  const lines = [firstName.trim(), lastName.trim().toUpperCase()].filter(Boolean);
  return (
    <header className={styles.identity}>
      <Avatar initials={initialsOf(displayName)} color={avatarColour(contact.id)} size={5} />
      <div data-selectable>
        <h2 className={styles.name}>{lines.join("\n") || displayName}</h2>
        <p className={styles.position}>{positionText(contact)}</p>
      </div>
    </header>
  );
}

function Actions({ visit, contact }: CardProps) {
  const saving = useStore(visit.saving);
  const [phone] = contact.phones;
  return (
    <div className={styles.wrap}>
      {hasAddress(contact) && (
        <Button variant="primary" icon={Mail} onClick={() => writeToContacts([contact])}>
          Écrire
        </Button>
      )}
      {phone && (
        <Button icon={Copy} onClick={() => copyText(phone.value)}>
          Copier le numéro
        </Button>
      )}
      {isEditable(contact) && (
        <div className={styles.wrap}>
          <Button icon={Pencil} disabled={saving} onClick={() => visit.edit(contact)}>
            Modifier
          </Button>
          <Button variant="danger" icon={Trash} disabled={saving} onClick={() => visit.askToDelete([contact])}>
            Supprimer
          </Button>
        </div>
      )}
    </div>
  );
}

export function ContactCard({ visit, contact }: CardProps) {
  const groups = useDavData().groups.filter((group) => group.memberIds.includes(contact.id));
  const copyButton = (address: string) => (
    <IconButton small icon={Copy} label="Copier l’adresse" onClick={() => copyText(address)} />
  );
  return (
    <article className={styles.card}>
      <Identity contact={contact} />
      <Actions visit={visit} contact={contact} />
      {contact.emails.length + contact.phones.length > 0 && (
        <Section title="Coordonnées">
          <Card className={styles.values}>
            <ContactValues contact={contact} addressButton={copyButton} />
          </Card>
        </Section>
      )}
      {groups.length > 0 && (
        <Section title="Groupes">
          <div className={styles.wrap}>
            {groups.map((group) => (
              <Chip key={group.id}>{group.name}</Chip>
            ))}
          </div>
        </Section>
      )}
      <Note>
        Carnet « {contact.addressBookName} » · {contact.editable ? "CardDAV" : "CardDAV · lecture seule"}.
      </Note>
    </article>
  );
}
