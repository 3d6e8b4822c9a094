import { Chip } from "../../kit";
import type { MessageLabel } from "../../records";
import styles from "./LabelChip.module.css";

function hintOf({ name, local, unknown }: MessageLabel): string {
  if (local) return `${name} · gardée sur cet ordinateur seulement`;
  return unknown ? `${name} · mot-clé du serveur` : name;
}

export function LabelChip({ label, onRemove }: { label: MessageLabel; onRemove?: () => void }) {
  const remove = onRemove && { label: `Retirer l’étiquette ${label.name}`, onClick: onRemove };
  return (
    <Chip className={styles.chip} color={label.color} dashed={label.local} title={hintOf(label)} remove={remove}>
      {label.name}
    </Chip>
  );
}

/** A label in a list of labels: its dot and its name. */
export function LabelName({ name, color }: { name: string; color: string }) {
  return (
    <span className={styles.name}>
      <span className={styles.dot} style={{ color }} />
      <span className={styles.text}>{name}</span>
    </span>
  );
}
