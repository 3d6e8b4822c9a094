import type { ComponentProps, ReactNode } from "react";
import { classes } from "./classes";
import styles from "./Panel.module.css";

/** The class of the small capital headings of views, sections and panels. */
export const kicker = classes(styles.kicker);

interface SectionProps {
  title: string;
  /** Buttons at the end of the heading's line. */
  actions?: ReactNode;
  children: ReactNode;
}

/** A titled block of a page. */
export function Section({ title, actions, children }: SectionProps) {
  return (
    <section className={styles.section} aria-label={title}>
      <header className={styles.heading}>
        <h3 className={kicker}>{title}</h3>
        {actions && <div className={styles.controls}>{actions}</div>}
      </header>
      {children}
    </section>
  );
}

/** A framed surface. Its `Row`s are ruled off from each other; other content brings its own padding. */
export function Card({ className, ...rest }: ComponentProps<"div">) {
  return <div className={classes(styles.card, className)} {...rest} />;
}

interface RowProps {
  title: ReactNode;
  detail?: ReactNode;
  /** The control, or the value. */
  children?: ReactNode;
}

/** One setting or fact of a `Card`. */
export function Row({ title, detail, children }: RowProps) {
  return (
    <div className={styles.row}>
      <div className={styles.text}>
        <p className={styles.title}>{title}</p>
        {detail && <Note>{detail}</Note>}
      </div>
      {children && <div className={styles.controls}>{children}</div>}
    </div>
  );
}

/** A paragraph of secondary text. */
export function Note({ className, ...rest }: ComponentProps<"p">) {
  return <p className={classes(styles.note, className)} {...rest} />;
}
