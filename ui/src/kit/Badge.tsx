import { X } from "lucide-react";
import type { ComponentProps, CSSProperties } from "react";
import styles from "./Badge.module.css";
import { classes } from "./classes";

interface BadgeProps extends ComponentProps<"span"> {
  tone?: "neutral" | "accent" | "success" | "warning" | "danger";
}

/** A word or a count that qualifies what it stands beside. */
export function Badge({ tone = "neutral", className, ...rest }: BadgeProps) {
  return <span className={classes(styles.badge, className)} data-tone={tone} {...rest} />;
}

interface ChipProps extends ComponentProps<"span"> {
  /** Tints the chip and gives it a dot. */
  color?: string;
  dashed?: boolean;
  /** Adds a remove button with this accessible name. */
  remove?: { label: string; onClick: () => void };
}

/** Something attached to a message: a label, a recipient. */
export function Chip({ color, dashed, remove, className, children, ...rest }: ChipProps) {
  return (
    <span
      className={classes(styles.chip, color && styles.coloured, dashed && styles.dashed, className)}
      style={{ "--chip-color": color } as CSSProperties}
      {...rest}
    >
      <span className={styles.text}>{children}</span>
      {remove && (
        <button
          type="button"
          className={styles.remove}
          title={remove.label}
          aria-label={remove.label}
          onClick={remove.onClick}
        >
          <X size="0.8rem" />
        </button>
      )}
    </span>
  );
}
