import { ChevronRight } from "lucide-react";
import { type ReactNode, useState } from "react";
import { classes } from "./classes";
import styles from "./Disclosure.module.css";

interface DisclosureProps {
  summary: ReactNode;
  initiallyOpen?: boolean;
  className?: string;
  children: ReactNode;
}

/** A collapsible block. Its content exists only while it is open. */
export function Disclosure({ summary, initiallyOpen = false, className, children }: DisclosureProps) {
  const [open, setOpen] = useState(initiallyOpen);
  return (
    <div className={classes(styles.disclosure, className)}>
      <button type="button" className={styles.summary} aria-expanded={open} onClick={() => setOpen(!open)}>
        <ChevronRight className={styles.chevron} size="1rem" />
        {summary}
      </button>
      {open && children}
    </div>
  );
}
