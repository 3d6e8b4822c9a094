import { ChevronsDownUp, ChevronsUpDown } from "lucide-react";
import { useMemo, useRef } from "react";
import { EmptyState, IconButton, NoResult, SearchField, useStore } from "../../kit";
import { type Contact, contactSearch, counted } from "../../records";
import { accountState, handOverTo, useDavData } from "../../state";
import { NoAccount, SettingsButton } from "../frame/NoAccount";
import { PanelFrame, type PanelProps } from "../frame/PanelFrame";
import { focusSelectedRow } from "../frame/rowFocus";
import { contactsMemory } from "../memory";
import styles from "./ContactsPanel.module.css";
import { DirectoryList } from "./DirectoryList";
import { QuickCard } from "./QuickCard";
import { contactRows, type ContactSection, contactSections, sectionRows } from "./sections";

function searchedTexts({ firstName, lastName, displayName, organization, emails }: Contact) {
  return [firstName, lastName, displayName, organization, ...emails.map(({ value }) => value)];
}

function SectionsToggle({ sections }: { sections: ContactSection[] }) {
  const open = useStore(contactsMemory, (memory) => memory.openSections);
  if (sections.length === 0) return <IconButton small disabled icon={ChevronsUpDown} label="Aucun groupe à ouvrir." />;
  const allOpen = sections.every(({ id }) => open.has(id));
  return (
    <IconButton
      small
      icon={allOpen ? ChevronsDownUp : ChevronsUpDown}
      label={allOpen ? "Refermer tous les groupes" : "Ouvrir tous les groupes"}
      onClick={() => contactsMemory.change({ openSections: new Set(allOpen ? [] : sections.map(({ id }) => id)) })}
    />
  );
}

function NoContacts({ query }: { query: string }) {
  const { addressBooks, busy } = useDavData();
  const { status } = useStore(accountState);
  if (query.trim()) return <NoResult query={query} />;
  if (status === "empty") return <NoAccount />;
  if (busy || status === "loading") return <EmptyState title="Synchronisation des contacts…" />;
  if (addressBooks.length > 0) {
    const detail = "Vos carnets ne contiennent aucune fiche lisible. La vue Contacts en donne le détail.";
    return <EmptyState title="Aucun contact" detail={detail} />;
  }
  return (
    <EmptyState title="Aucun carnet d’adresses">
      <SettingsButton>Configurer CardDAV dans les Réglages</SettingsButton>
    </EmptyState>
  );
}

export function ContactsPanel({ arrangement }: PanelProps) {
  const { contacts, groups, addressBooks } = useDavData();
  const { query, contactId, cardOpen, openSections } = useStore(contactsMemory);
  const body = useRef<HTMLDivElement>(null);
  const searching = query.trim() !== "";
  const search = useMemo(() => contactSearch(contacts, searchedTexts), [contacts]);
  const sections = useMemo(() => contactSections(search(""), groups, addressBooks), [search, groups, addressBooks]);
  const rows = useMemo(
    () => (searching ? contactRows(search(query)) : sectionRows(sections, openSections)),
    [searching, search, query, sections, openSections],
  );
  const selected = contacts.find(({ id }) => id === contactId);
  const closeCard = () => {
    focusSelectedRow(body.current);
    contactsMemory.change({ cardOpen: false });
  };

  return (
    <PanelFrame
      id="contacts"
      arrangement={arrangement}
      count={searching ? `${rows.length} / ${contacts.length}` : counted(contacts.length, "fiche")}
      headerTool={<SectionsToggle sections={sections} />}
      tools={
        <SearchField
          placeholder="Nom, prénom, adresse"
          value={query}
          onChange={(text) => contactsMemory.change({ query: text })}
        />
      }
      onOpenView={() => handOverTo("contacts", { contactId: selected?.id })}
      onEscape={closeCard}
    >
      <div ref={body} className={styles.body}>
        {rows.length > 0 ? <DirectoryList rows={rows} sections={sections} /> : <NoContacts query={query} />}
        {cardOpen && selected && <QuickCard key={selected.id} contact={selected} onClose={closeCard} />}
      </div>
    </PanelFrame>
  );
}
