import { X } from "lucide-react";
import type { ReactNode } from "react";
import { classes, IconButton, kicker } from "../../kit";
import styles from "./SidePanel.module.css";

interface SidePanelProps {
  label: string;
  heading: ReactNode;
  close: { label: string; disabled?: boolean; onClick: () => void };
  /** The buttons, which stay in view while the content scrolls. */
  actions?: ReactNode;
  className?: string;
  children: ReactNode;
}

/** The frame of an event's details, of its editor and of a selection. */
export function SidePanel({ label, heading, close, actions, className, children }: SidePanelProps) {
  return (
    <section className={classes(styles.panel, className)} aria-label={label}>
      <header className={styles.header}>
        <div className={classes(kicker, styles.heading)}>{heading}</div>
        <IconButton icon={X} small {...close} />
      </header>
      <div className={styles.body}>{children}</div>
      {actions && <footer className={styles.actions}>{actions}</footer>}
    </section>
  );
}
