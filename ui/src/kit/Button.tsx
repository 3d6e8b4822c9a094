import type { LucideIcon } from "lucide-react";
import type { ComponentProps } from "react";
import styles from "./Button.module.css";
import { classes } from "./classes";
import { Spinner } from "./Progress";
import { shortcutText } from "./shortcuts";

interface ButtonProps extends ComponentProps<"button"> {
  /** `quiet` has no frame until hovered; `link` sits inside a sentence. */
  variant?: "default" | "primary" | "danger" | "quiet" | "link";
  small?: boolean;
  icon?: LucideIcon;
  /** Shows a spinner in place of the icon. */
  busy?: boolean;
}

export function Button({
  variant = "default",
  small,
  icon: Icon,
  busy,
  title,
  className,
  children,
  ...rest
}: ButtonProps) {
  return (
    <button
      type="button"
      className={classes(styles.button, small && styles.small, className)}
      data-variant={variant}
      title={title && shortcutText(title)}
      {...rest}
    >
      {busy ? <Spinner /> : Icon && <Icon size="1rem" strokeWidth={2} />}
      {children}
    </button>
  );
}

interface IconButtonProps extends Omit<ComponentProps<"button">, "children"> {
  icon: LucideIcon;
  /** Both the tooltip and the accessible name. */
  label: string;
  active?: boolean;
  small?: boolean;
}

export function IconButton({ icon: Icon, label, active, small, className, ...rest }: IconButtonProps) {
  const text = shortcutText(label);
  return (
    <button
      type="button"
      className={classes(styles.iconButton, small && styles.small, className)}
      title={text}
      aria-label={text}
      data-active={active || undefined}
      {...rest}
    >
      <Icon size={small ? "1rem" : "1.133rem"} strokeWidth={1.9} />
    </button>
  );
}
