import { ChevronRight, Mail, Mails } from "lucide-react";
import { useMemo } from "react";
import { groupMailing, NO_VALID_ADDRESS, writeTo, writeToContacts } from "../../contacts";
import { Avatar, Note, useStore } from "../../kit";
import { avatarColour, type Contact, counted, initialsOf } from "../../records";
import { useDavData } from "../../state";
import { PanelList, type RowLook } from "../frame/PanelList";
import { contactsMemory } from "../memory";
import styles from "./DirectoryList.module.css";
import { type ContactSection, directWriting, type DirectoryRow } from "./sections";

const ROW_HEIGHTS = { head: 2.3, contact: 3, vacant: 3 };
const heightOf = (row: DirectoryRow) => ROW_HEIGHTS[row.kind];

const VACANT_LOOK: RowLook = {
  content: (
    <Note className={styles.vacant}>Les membres de ce groupe ne correspondent à aucune fiche synchronisée.</Note>
  ),
};

export function contactName({ displayName, emails }: Contact): string {
  return displayName || emails[0]?.value || "Sans nom";
}

function groupTool({ name, addresses, write }: ReturnType<typeof groupMailing>): RowLook["tool"] {
  const disabled = addresses.length === 0;
  const label = disabled ? NO_VALID_ADDRESS : `Écrire au groupe ${name} (${addresses.join(", ")})`;
  return { icon: Mails, label, disabled, onClick: write };
}

/** A group is written to as a group, whose members the message may leave out; anything else, member by member. */
function sectionTool(section: ContactSection, contacts: readonly Contact[]): RowLook["tool"] {
  if (section.group) return groupTool(groupMailing(section.group, contacts));
  if (section.id === "none") return undefined;
  const { label, recipients } = directWriting(section);
  return { icon: Mails, label, disabled: !recipients, onClick: () => recipients && writeToContacts(recipients) };
}

function headLook({ id, name, contacts, group }: ContactSection, open: ReadonlySet<string>): RowLook {
  const unresolved = group?.unresolvedMembers ? ` · ${counted(group.unresolvedMembers, "non résolu")}` : "";
  const toggle = () => {
    const openSections = new Set(open);
    if (!openSections.delete(id)) openSections.add(id);
    contactsMemory.change({ openSections });
  };
  const content = (
    <>
      <ChevronRight className={styles.chevron} size="1rem" />
      <strong className={styles.name}>{name}</strong>
      <span className={styles.count}>{contacts.length + unresolved}</span>
    </>
  );
  return { content, expanded: open.has(id), onPress: toggle };
}

function contactLook(contact: Contact, rowId: string): RowLook {
  const address = contact.emails[0]?.value;
  const select = () => {
    const { contactId, cardOpen } = contactsMemory.get();
    contactsMemory.change({ contactId: contact.id, rowId, cardOpen: contactId !== contact.id || !cardOpen });
  };
  const content = (
    <>
      <Avatar initials={initialsOf(contact.displayName)} color={avatarColour(contact.id)} size={1.9} />
      <span className={styles.lines}>
        <span className={styles.name}>{contactName(contact)}</span>
        <span className={styles.address}>{address ?? "Aucune adresse électronique"}</span>
      </span>
    </>
  );
  const tool = address
    ? { icon: Mail, label: `Écrire à ${address}`, onClick: () => writeTo(address, contact.accountId) }
    : { icon: Mail, label: "Cette fiche n’a aucune adresse électronique.", disabled: true };
  return { content, onPress: select, tool };
}

export function DirectoryList({ rows, sections }: { rows: DirectoryRow[]; sections: ContactSection[] }) {
  const { contacts } = useDavData();
  const { query, contactId, rowId, openSections } = useStore(contactsMemory);
  const groupTools = useMemo(
    () => new Map(sections.map((section) => [section.id, sectionTool(section, contacts)])),
    [sections, contacts],
  );
  const ownRows = rows.filter((row) => row.kind === "contact" && row.contact.id === contactId);

  const lookOf = (row: DirectoryRow): RowLook => {
    if (row.kind === "contact") return contactLook(row.contact, row.id);
    return row.kind === "head" ? { ...headLook(row.section, openSections), tool: groupTools.get(row.id) } : VACANT_LOOK;
  };
  return (
    <PanelList
      label="Contacts"
      rows={rows}
      heightOf={heightOf}
      lookOf={lookOf}
      selectedId={(ownRows.find(({ id }) => id === rowId) ?? ownRows[0])?.id}
      contentKey={query}
    />
  );
}
