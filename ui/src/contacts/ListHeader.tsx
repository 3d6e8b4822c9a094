import { Mails, RefreshCw, UserPlus } from "lucide-react";
import { Button, IconButton, ListHeading, Notice, SearchField, useStore } from "../kit";
import { counted } from "../records";
import { refreshContacts, useDavData } from "../state";
import styles from "./ListHeader.module.css";
import type { PaneProps } from "./paneProps";
import { type GroupMailing, NO_VALID_ADDRESS } from "./writing";

function GroupButton({ mailing: { addresses, write } }: { mailing: GroupMailing }) {
  const { length } = addresses;
  const hint = length > 0 ? counted(length, "destinataire") : NO_VALID_ADDRESS;
  return (
    <Button small icon={Mails} title={hint} disabled={length === 0} onClick={write}>
      Écrire au groupe ({length})
    </Button>
  );
}

export function ListHeader({ visit, listing }: PaneProps) {
  const { scope, mailing, listed, selected } = listing;
  const { addressBooks, busy, errors } = useDavData();
  const saving = useStore(visit.saving);
  const writableBook = addressBooks.find((book) => !book.readOnly);
  const create = () => {
    listing.selectNone();
    visit.create(writableBook);
  };

  return (
    <ListHeading
      place="Annuaire"
      count={selected.length > 1 ? `${selected.length} sélectionnés` : counted(listed.length, "fiche")}
      title={scope.kind === "book" ? scope.name : (mailing?.name ?? "Contacts")}
      tool={
        <IconButton
          icon={RefreshCw}
          label="Synchroniser les contacts"
          disabled={busy}
          onClick={() => void refreshContacts()}
        />
      }
    >
      <SearchField placeholder="Nom, adresse, fonction…" value={listing.query} onChange={listing.setQuery} />
      <div className={styles.buttons}>
        <Button small icon={UserPlus} disabled={saving || !writableBook} onClick={create}>
          Nouveau contact
        </Button>
        {mailing && <GroupButton mailing={mailing} />}
      </div>
      {errors.length > 0 && <Notice tone="danger">{errors.join(" ")}</Notice>}
      {busy && listed.length > 0 && (
        <Notice className={styles.progress} busy>
          Synchronisation des contacts…
        </Notice>
      )}
    </ListHeading>
  );
}
