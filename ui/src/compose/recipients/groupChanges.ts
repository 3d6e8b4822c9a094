import type { DraftGroup } from "../../bridge";
import type { Directory } from "./directory";
import { groupRecipient, retainedMembers } from "./groups";
import { FIELD_LABELS } from "./lines";

/** How a group of a resumed draft differs from the address book. */
export interface GroupChange {
  text: string;
  /** The group brought up to date, its exclusions kept. None when it is gone from the address book. */
  updated?: DraftGroup;
}

function countMissing(group: DraftGroup, from: DraftGroup): number {
  const present = new Set(from.members.map((member) => member.email.toLowerCase()));
  return group.members.filter((member) => !present.has(member.email.toLowerCase())).length;
}

function differences(stored: DraftGroup, current: DraftGroup): string[] {
  const phrase = (count: number, one: string, several: string) =>
    count === 0 ? [] : [`${count} ${count > 1 ? several : one}`];
  return [
    ...phrase(countMissing(current, stored), "nouveau membre non ajouté", "nouveaux membres non ajoutés"),
    ...phrase(
      countMissing(stored, current),
      "membre retiré du carnet mais toujours destinataire",
      "membres retirés du carnet mais toujours destinataires",
    ),
    ...(stored.name === current.name ? [] : ["nom modifié"]),
  ];
}

/** Nothing when the group is unchanged, or while its address book has not been read. */
export function groupChange(stored: DraftGroup, directory: Directory): GroupChange | undefined {
  const { loadedAccounts, groups, contacts } = directory;
  if (!loadedAccounts.some((id) => id === (stored.accountId ?? id))) return undefined;

  const subject = `Le groupe « ${stored.name} » (${FIELD_LABELS[stored.field]})`;
  const group = groups.find(({ id }) => id === stored.groupId);
  if (!group) {
    const retained = retainedMembers(stored).length;
    return {
      text: `${subject} n’existe plus dans le carnet : les ${retained} destinataires enregistrés dans le brouillon sont conservés.`,
    };
  }

  const current = groupRecipient(group, contacts, stored.field);
  const changes = differences(stored, current).join(", ");
  if (!changes) return undefined;
  return {
    text: `${subject} a changé depuis l’enregistrement du brouillon : ${changes}. Le brouillon garde sa liste et ses exclusions.`,
    updated: { ...current, excluded: stored.excluded },
  };
}
