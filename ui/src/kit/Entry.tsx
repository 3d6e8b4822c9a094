import type { LucideIcon } from "lucide-react";
import type { ComponentProps, CSSProperties } from "react";
import { classes } from "./classes";
import styles from "./Entry.module.css";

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

interface EntryProps extends EntryContent, ComponentProps<"button"> {
  count?: { text: string | number; hint?: string; emphasised?: boolean };
  current?: boolean;
  /** A command among the places. */
  quiet?: boolean;
}

/** A line of a side column that can be chosen: a folder, an address book. */
export function Entry({ icon, label, depth, colour, count, current, quiet, className, ...button }: EntryProps) {
  return (
    <button
      type="button"
      className={classes(styles.entry, quiet && styles.quiet, className)}
      style={indent(depth)}
      aria-current={current || undefined}
      {...button}
    >
      <Content icon={icon} label={label} colour={colour} />
      {count && (
        <span className={classes(styles.count, count.emphasised && styles.emphasised)} title={count.hint}>
          {count.text}
        </span>
      )}
    </button>
  );
}

/** A line of a side column that only informs: an entry that cannot be chosen here. */
export function PlainEntry(content: EntryContent) {
  return (
    <div className={classes(styles.entry, styles.plain)} style={indent(content.depth)}>
      <Content {...content} />
    </div>
  );
}

/** A line of a side column that names the entries below it, and is none itself: no icon, no count, no focus. */
export function EntryHeading({ label, depth }: { label: string; depth?: number }) {
  return (
    <div className={styles.heading} style={indent(depth)}>
      <span>{label}</span>
    </div>
  );
}
