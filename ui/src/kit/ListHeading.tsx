import type { ReactNode } from "react";
import { classes } from "./classes";
import styles from "./ListHeading.module.css";
import { kicker } from "./Panel";

interface ListHeadingProps {
  /** The small line above the title. */
  place: string;
  count: string;
  countHint?: string;
  title: string;
  /** An icon button at the end of the title's line. */
  tool: ReactNode;
  /** The search, the filters and the notices. */
  children: ReactNode;
}

/** The top of a view's list column. It drags the window. */
export function ListHeading({ place, count, countHint, title, tool, children }: ListHeadingProps) {
  return (
    <header className={styles.header}>
      <div data-drag-region>
        <div className={classes(kicker, styles.line, styles.place)} data-drag-region>
          <span data-drag-region>{place}</span>
          <span className={styles.count} title={countHint}>
            {count}
          </span>
        </div>
        <div className={styles.line} data-drag-region>
          <h1 className={styles.title} data-drag-region>
            {title}
          </h1>
          <span className={styles.tool}>{tool}</span>
        </div>
      </div>
      {children}
    </header>
  );
}
