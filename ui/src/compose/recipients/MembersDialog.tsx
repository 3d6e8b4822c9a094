import { useState } from "react";
import type { DraftGroup } from "../../bridge";
import { Button, Card, Checkbox, Dialog, Note, SearchField } from "../../kit";
import { counted, searchText } from "../../records";
import { retainedMembers, withAllRetained, withMemberRetained } from "./groups";
import { FIELD_LABELS } from "./lines";
import styles from "./MembersDialog.module.css";

const MOST_MEMBERS_UNFILTERED = 8;

interface MembersProps {
  group: DraftGroup;
  onChange: (group: DraftGroup) => void;
}

function Members({ group, onChange }: MembersProps) {
  const [filter, setFilter] = useState("");
  const retained = new Set(retainedMembers(group));
  const query = searchText(filter).trim();
  const shown = group.members.filter(({ name, email }) => searchText(`${name} ${email}`).includes(query));
  return (
    <>
      <Note>
        {counted(retained.size, "destinataire")} sur {group.members.length}. Les changements ne valent que pour ce
        message : le groupe du carnet n’est pas modifié.
      </Note>
      <div className={styles.tools}>
        {group.members.length > MOST_MEMBERS_UNFILTERED && (
          <SearchField
            className={styles.filter}
            placeholder="Filtrer les membres"
            value={filter}
            onChange={setFilter}
          />
        )}
        <Button
          disabled={retained.size === group.members.length}
          onClick={() => onChange(withAllRetained(group, true))}
        >
          Tout cocher
        </Button>
        <Button disabled={retained.size === 0} onClick={() => onChange(withAllRetained(group, false))}>
          Tout décocher
        </Button>
      </div>
      <Card className={styles.members}>
        {shown.map((member) => (
          <Checkbox
            key={member.email}
            className={styles.member}
            label={member.name || member.email}
            detail={member.email}
            checked={retained.has(member)}
            onChange={(checked) => onChange(withMemberRetained(group, member, checked))}
          />
        ))}
        {shown.length === 0 && <Note className={styles.member}>Aucun membre ne correspond à « {filter} ».</Note>}
      </Card>
    </>
  );
}

/** Chooses who, of a group, gets this one message. */
export function MembersDialog({
  onRemove,
  onClose,
  ...members
}: MembersProps & { onRemove: () => void; onClose: () => void }) {
  const { group } = members;
  const actions = (
    <>
      <Button variant="danger" className={styles.remove} onClick={onRemove}>
        Retirer le groupe
      </Button>
      <Button variant="primary" onClick={onClose}>
        Fermer
      </Button>
    </>
  );
  return (
    <Dialog
      title={`Groupe « ${group.name} » · ${FIELD_LABELS[group.field]}`}
      actions={actions}
      onCancel={onClose}
      onConfirm={onClose}
    >
      {group.members.length > 0 ? (
        <Members {...members} />
      ) : (
        <Note>
          Ce groupe ne contient aucune adresse électronique valide : retirez-le ou ajoutez des destinataires un par un.
        </Note>
      )}
    </Dialog>
  );
}
