import { CircleAlert, CircleCheck, Info, type LucideIcon, TriangleAlert } from "lucide-react";
import type { ReactNode } from "react";
import { classes } from "./classes";
import styles from "./Notice.module.css";
import { Spinner } from "./Progress";

const TONE_ICONS = { info: Info, success: CircleCheck, warning: TriangleAlert, danger: CircleAlert };

interface NoticeProps {
  tone?: keyof typeof TONE_ICONS;
  /** A `box` stands among other content, a `banner` spans the top of a view, `plain` has no frame. */
  variant?: "box" | "banner" | "plain";
  /** In place of the tone's own. */
  icon?: LucideIcon;
  /** Shows a spinner in place of the icon. */
  busy?: boolean;
  actions?: ReactNode;
  className?: string;
  children: ReactNode;
}

export function Notice({ tone = "info", variant = "box", icon, busy, actions, className, children }: NoticeProps) {
  const Icon = icon ?? TONE_ICONS[tone];
  return (
    <div
      role={tone === "danger" ? "alert" : "status"}
      className={classes(styles.notice, styles[variant], className)}
      data-tone={tone}
    >
      <div className={styles.message}>
        <span className={styles.icon}>{busy ? <Spinner /> : <Icon size="1rem" />}</span>
        <div className={styles.text}>{children}</div>
      </div>
      {actions && <div className={styles.actions}>{actions}</div>}
    </div>
  );
}
