import { AtSign, Mail, Mails, Pencil, Phone, Trash, UserMinus, UserPlus, Users } from "lucide-react";
import { copyText, type MenuItem } from "../kit";
import type { Contact } from "../records";
import type { ContactsVisit } from "./ContactsVisit";
import { isEditable, READ_ONLY_BOOK } from "./deletion";
import { type GroupMailing, hasAddress, NO_VALID_ADDRESS, writeToContacts } from "./writing";

const NO_ADDRESS = "Aucune adresse électronique.";

const NOT_YET = {
  disabled: true,
  shortcut: "Indisponible",
  hint: "Non disponible : Velmor lit les groupes CardDAV mais ne sait pas encore les modifier sur le serveur.",
  onSelect: () => undefined,
};

const GROUP_CHANGES: MenuItem[] = [
  "separator",
  { label: "Ajouter à un groupe", icon: UserPlus, ...NOT_YET },
  { label: "Retirer d’un groupe", icon: UserMinus, ...NOT_YET },
  "separator",
];

function onlyIf(possible: boolean, reason: string) {
  return { disabled: !possible, hint: possible ? undefined : reason };
}

function groupItems(mailing: GroupMailing | undefined): MenuItem[] {
  if (!mailing) return [];
  const { name, addresses, write } = mailing;
  const label = `Écrire au groupe « ${name} »`;
  return [{ label, icon: Mails, ...onlyIf(addresses.length > 0, NO_VALID_ADDRESS), onSelect: write }];
}

function writeItem(label: string, contacts: readonly Contact[]): MenuItem {
  const onSelect = () => writeToContacts(contacts);
  return { label, icon: Mail, ...onlyIf(contacts.some(hasAddress), NO_ADDRESS), onSelect };
}

function deleteItem(label: string, contacts: readonly Contact[], visit: ContactsVisit): MenuItem {
  const onSelect = () => visit.askToDelete(contacts);
  return { label, icon: Trash, danger: true, ...onlyIf(contacts.some(isEditable), READ_ONLY_BOOK), onSelect };
}

function copyItems({ emails: [email], phones: [phone] }: Contact): MenuItem[] {
  const copying = (value: string | undefined, reason: string) => ({
    ...onlyIf(value !== undefined, reason),
    onSelect: () => copyText(value ?? ""),
  });
  return [
    { label: "Copier l’adresse électronique", icon: AtSign, ...copying(email?.value, NO_ADDRESS) },
    { label: "Copier le numéro de téléphone", icon: Phone, ...copying(phone?.value, "Aucun numéro de téléphone.") },
  ];
}

/** `mailing` is that of the scope, when one can write to it. */
export function contactMenu(visit: ContactsVisit, contacts: readonly Contact[], mailing?: GroupMailing): MenuItem[] {
  const [contact] = contacts;
  if (!contact || contacts.length > 1) {
    return [
      writeItem(`Écrire à ${contacts.filter(hasAddress).length} contacts`, contacts),
      ...groupItems(mailing),
      ...GROUP_CHANGES,
      deleteItem(`Supprimer ${contacts.filter(isEditable).length} contacts…`, contacts, visit),
    ];
  }
  const edit = () => visit.edit(contact);
  return [
    writeItem("Écrire un message", contacts),
    ...groupItems(mailing),
    { label: "Modifier le contact", icon: Pencil, ...onlyIf(isEditable(contact), READ_ONLY_BOOK), onSelect: edit },
    "separator",
    ...copyItems(contact),
    ...GROUP_CHANGES,
    deleteItem("Supprimer le contact…", contacts, visit),
  ];
}

export function groupMenu(mailing: GroupMailing | undefined, showMembers: () => void): MenuItem[] {
  return [...groupItems(mailing), { label: "Afficher les membres", icon: Users, onSelect: showMembers }];
}
