import { Mail, Trash, UserRound, Users } from "lucide-react";
import { Button, EmptyState, useStore } from "../kit";
import { ContactCard } from "./ContactCard";
import { ContactEditor } from "./ContactEditor";
import { isEditable, READ_ONLY_BOOK } from "./deletion";
import type { PaneProps } from "./paneProps";
import { hasAddress, writeToContacts } from "./writing";

function SeveralSelected({ visit, listing: { selected } }: PaneProps) {
  const saving = useStore(visit.saving);
  const deletable = selected.some(isEditable);
  return (
    <EmptyState icon={Users} title={`${selected.length} contacts sélectionnés`}>
      <Button icon={Mail} disabled={!selected.some(hasAddress)} onClick={() => writeToContacts(selected)}>
        Écrire
      </Button>
      <Button
        variant="danger"
        icon={Trash}
        title={deletable ? undefined : READ_ONLY_BOOK}
        disabled={saving || !deletable}
        onClick={() => visit.askToDelete(selected)}
      >
        Supprimer
      </Button>
    </EmptyState>
  );
}

/** The editor, or what the selection calls for. */
export function CardColumn({ visit, listing }: PaneProps) {
  const form = useStore(visit.form);
  const contact = listing.selected[0] ?? listing.listed[0];
  if (form) return <ContactEditor key={form.contact?.id} visit={visit} form={form} />;
  if (listing.selected.length > 1) return <SeveralSelected visit={visit} listing={listing} />;
  if (contact) return <ContactCard visit={visit} contact={contact} />;
  return <EmptyState icon={UserRound} title="Aucune fiche sélectionnée" />;
}
