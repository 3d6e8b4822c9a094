import { Copy } from "lucide-react";
import type { ReactNode } from "react";
import { copyText, IconButton } from "../kit";
import { type Contact, labelWords } from "../records";
import styles from "./ContactValues.module.css";

function Value({ label, value, children }: { label: string; value: string; children: ReactNode }) {
  return (
    <li className={styles.line}>
      <div className={styles.text}>
        <p className={styles.label}>{label}</p>
        <p data-selectable>{value}</p>
      </div>
      {children}
    </li>
  );
}

interface ContactValuesProps {
  contact: Contact;
  addressButton: (address: string) => ReactNode;
}

/** The addresses and the numbers of a contact, each under its label. */
export function ContactValues({ contact, addressButton }: ContactValuesProps) {
  return (
    <ul>
      {contact.emails.map(({ label, value }, position) => (
        <Value key={position} label={labelWords(label, "email")} value={value}>
          {addressButton(value)}
        </Value>
      ))}
      {contact.phones.map(({ label, value }, position) => (
        <Value key={position} label={labelWords(label, "phone")} value={value}>
          <IconButton small icon={Copy} label="Copier le numéro" onClick={() => copyText(value)} />
        </Value>
      ))}
    </ul>
  );
}
