import { Users } from "lucide-react";
import { useState } from "react";
import type { DraftGroup } from "../../bridge";
import { Chip } from "../../kit";
import { counted } from "../../records";
import { retainedMembers } from "./groups";
import { isAddress, withGroupChanged, withoutGroup } from "./lines";
import { MembersDialog } from "./MembersDialog";
import styles from "./RecipientEditor.module.css";
import { type LineProps, RecipientInput } from "./RecipientInput";
import type { SuggestionIndex } from "./suggestions";

function GroupChip({ group, onEdit }: { group: DraftGroup } & Pick<LineProps, "onEdit">) {
  const [showsMembers, setShowsMembers] = useState(false);
  const retained = retainedMembers(group).length;
  const summary = retained > 0 ? `Groupe · ${counted(retained, "destinataire")}` : "Groupe sans destinataire valide";
  const remove = () => onEdit((line) => withoutGroup(line, group.groupId));
  return (
    <>
      <Chip
        className={styles.chip}
        data-invalid={retained === 0 || undefined}
        remove={{ label: `Retirer le groupe ${group.name}`, onClick: remove }}
      >
        <button
          type="button"
          className={styles.group}
          title={`${summary} · afficher les membres`}
          onClick={() => setShowsMembers(true)}
        >
          <Users size="0.9rem" />
          {`${group.name} (${retained})`}
        </button>
      </Chip>
      {showsMembers && (
        <MembersDialog
          group={group}
          onChange={(changed) => onEdit((line) => withGroupChanged(line, changed))}
          onRemove={remove}
          onClose={() => setShowsMembers(false)}
        />
      )}
    </>
  );
}

function AddressChip({ address, name, onEdit }: { address: string; name?: string } & Pick<LineProps, "onEdit">) {
  const remove = () => onEdit((line) => ({ ...line, addresses: line.addresses.filter((other) => other !== address) }));
  return (
    <Chip
      className={styles.chip}
      title={address}
      data-invalid={!isAddress(address) || undefined}
      remove={{ label: `Retirer ${address}`, onClick: remove }}
    >
      {name || address}
    </Chip>
  );
}

interface RecipientEditorProps extends LineProps {
  /** That of the input, for its label. */
  id: string;
  autoFocus?: boolean;
  index: SuggestionIndex;
  /** See `namesByAddress`. */
  names: ReadonlyMap<string, string>;
}

/** One recipient line: its groups and addresses as chips, then the input. */
export function RecipientEditor({ names, ...input }: RecipientEditorProps) {
  const { line, onEdit } = input;
  return (
    <div className={styles.editor}>
      <div className={styles.chips}>
        {line.groups.map((group) => (
          <GroupChip key={group.groupId} group={group} onEdit={onEdit} />
        ))}
        {line.addresses.map((address) => (
          <AddressChip key={address} address={address} name={names.get(address.toLowerCase())} onEdit={onEdit} />
        ))}
        <RecipientInput className={styles.input} {...input} />
      </div>
    </div>
  );
}
