import type { LucideIcon } from "lucide-react";
import type { ComponentProps, CSSProperties } from "react";
import { classes } from "../../kit";
import styles from "./FolderEntry.module.css";

export interface EntryCount {
  value: number;
  /** It counts unread messages. */
  emphasised?: boolean;
  /** There may be more. */
  partial?: boolean;
}

interface EntryContent {
  icon: LucideIcon;
  label: string;
  depth?: number;
  /** Fills the icon. */
  colour?: string;
}

function indent(depth = 0): CSSProperties {
  return { paddingLeft: `${0.6 + 0.9 * depth}rem` };
}

function Content({ icon: Icon, label, colour }: EntryContent) {
  return (
    <>
      <Icon className={styles.icon} size="1.07rem" strokeWidth={1.9} style={{ color: colour, fill: colour }} />
      <span className={styles.label}>{label}</span>
    </>
  );
}

function Count({ value, emphasised, partial }: EntryCount) {
  return (
    <span
      className={classes(styles.count, emphasised && styles.emphasised)}
      title={partial ? `Au moins ${value} : une partie des messages n’est pas encore téléchargée.` : undefined}
    >
      {partial ? `${value}+` : value}
    </span>
  );
}

interface FolderEntryProps extends EntryContent, ComponentProps<"button"> {
  count?: EntryCount;
  current?: boolean;
  /** A command among the folders. */
  quiet?: boolean;
}

/** A line of a folder list that can be chosen. */
export function FolderEntry({ icon, label, depth, colour, count, current, quiet, ...button }: FolderEntryProps) {
  return (
    <button
      type="button"
      className={classes(styles.entry, quiet && styles.quiet)}
      style={indent(depth)}
      aria-current={current || undefined}
      {...button}
    >
      <Content icon={icon} label={label} colour={colour} />
      {count && count.value > 0 && <Count {...count} />}
    </button>
  );
}

/** A line of a folder list that only informs. */
export function PlainEntry(content: EntryContent) {
  return (
    <div className={styles.entry} style={indent(content.depth)}>
      <Content {...content} />
    </div>
  );
}
