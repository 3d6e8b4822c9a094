import { type LucideIcon, SearchX } from "lucide-react";
import type { ReactNode } from "react";
import { classes } from "./classes";
import styles from "./EmptyState.module.css";

interface EmptyStateProps {
  title: string;
  detail?: ReactNode;
  icon?: LucideIcon;
  className?: string;
  /** Buttons. */
  children?: ReactNode;
}

/** Stands in the place of an empty list or panel. */
export function EmptyState({ title, detail, icon: Icon, className, children }: EmptyStateProps) {
  return (
    <div className={classes(styles.empty, className)}>
      {Icon && (
        <span className={styles.icon}>
          <Icon size="1.4rem" strokeWidth={1.7} />
        </span>
      )}
      <p className={styles.title}>{title}</p>
      {detail && <p className={styles.detail}>{detail}</p>}
      {children && <div className={styles.actions}>{children}</div>}
    </div>
  );
}

/** Stands in the place of a list that a search has emptied. */
export function NoResult({ query }: { query: string }) {
  return <EmptyState icon={SearchX} title="Aucun résultat" detail={`Rien ne correspond à « ${query} ».`} />;
}
