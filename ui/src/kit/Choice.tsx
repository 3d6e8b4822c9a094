import type { ComponentProps, ReactNode } from "react";
import styles from "./Choice.module.css";
import { classes } from "./classes";

interface ToggleProps extends Omit<ComponentProps<"input">, "onChange" | "type" | "ref"> {
  checked: boolean;
  onChange: (checked: boolean) => void;
}

interface ChoiceProps extends ToggleProps {
  /** Without it, give an `aria-label`. */
  label?: ReactNode;
  detail?: ReactNode;
  /** The fill when checked, in place of the accent colour. */
  color?: string;
}

function Choice({
  label,
  detail,
  color,
  title,
  className,
  onChange,
  ...input
}: ChoiceProps & Pick<ComponentProps<"input">, "type" | "ref">) {
  return (
    <label className={classes(styles.choice, className)} title={title}>
      <input
        className={styles.mark}
        style={{ color }}
        onChange={(event) => onChange(event.target.checked)}
        {...input}
      />
      {label && (
        <span className={styles.text}>
          {label}
          {detail && <span className={styles.detail}>{detail}</span>}
        </span>
      )}
    </label>
  );
}

export function Checkbox({ indeterminate = false, ...choice }: ChoiceProps & { indeterminate?: boolean }) {
  const showIndeterminate = (input: HTMLInputElement | null) => {
    if (input) input.indeterminate = indeterminate;
  };
  return <Choice type="checkbox" ref={showIndeterminate} {...choice} />;
}

/** The radios of one group share a `name`. */
export function Radio(choice: ChoiceProps & { name: string }) {
  return <Choice type="radio" {...choice} />;
}

/** `label` is the accessible name; the row around the switch shows the text. */
export function Switch({ label, onChange, className, ...input }: ToggleProps & { label: string }) {
  return (
    <input
      type="checkbox"
      role="switch"
      aria-label={label}
      className={classes(styles.switch, className)}
      onChange={(event) => onChange(event.target.checked)}
      {...input}
    />
  );
}
