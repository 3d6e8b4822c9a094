import { ChevronDown, Search } from "lucide-react";
import { type ComponentProps, type KeyboardEvent, type ReactNode, useState } from "react";
import { clamp } from "./clamp";
import { classes } from "./classes";
import styles from "./Field.module.css";
import { shortcutText } from "./shortcuts";

/** The element's own properties, with an `onChange` that reports the new value. */
type ControlProps<Tag extends "input" | "textarea" | "select", Value = string> = Omit<
  ComponentProps<Tag>,
  "value" | "onChange"
> & {
  value: Value;
  onChange: (value: Value) => void;
};

/** A label above the control that it names. */
export function Field({ label, className, children }: { label: string; className?: string; children: ReactNode }) {
  return (
    <label className={classes(styles.field, className)}>
      <span className={styles.label}>{label}</span>
      {children}
    </label>
  );
}

export function TextInput({ onChange, className, ...rest }: ControlProps<"input">) {
  return (
    <input
      className={classes(styles.control, className)}
      autoComplete="off"
      onChange={(event) => onChange(event.target.value)}
      {...rest}
    />
  );
}

type NumberInputProps = ControlProps<"input", number> & { min: number; max: number };

/** Reports whole numbers within its bounds, but shows what is being typed until it loses the focus. */
export function NumberInput({ value, onChange, ...rest }: NumberInputProps) {
  const [typed, setTyped] = useState<string | null>(null);
  const change = (text: string) => {
    const number = Math.round(Number(text)) || 0;
    setTyped(number > rest.max ? null : text);
    onChange(clamp(number, rest.min, rest.max));
  };
  return (
    <TextInput type="number" value={typed ?? String(value)} onChange={change} onBlur={() => setTyped(null)} {...rest} />
  );
}

export function TextArea({ onChange, className, ...rest }: ControlProps<"textarea">) {
  return (
    <textarea
      className={classes(styles.control, styles.textArea, className)}
      onChange={(event) => onChange(event.target.value)}
      {...rest}
    />
  );
}

export interface Option<Value> {
  value: Value;
  label: string;
  disabled?: boolean;
}

interface OptionGroup<Value> {
  label: string;
  options: readonly Option<Value>[];
}

type SelectProps<Value> = ControlProps<"select", Value> & { options: readonly (Option<Value> | OptionGroup<Value>)[] };

function drawOption(option: Option<string> | OptionGroup<string>, position: number) {
  return "options" in option ? (
    <optgroup key={position} label={option.label}>
      {option.options.map(drawOption)}
    </optgroup>
  ) : (
    <option key={option.value} value={option.value} disabled={option.disabled}>
      {option.label}
    </option>
  );
}

export function Select<Value extends string>({ options, onChange, className, ...rest }: SelectProps<Value>) {
  return (
    <span className={classes(styles.frame, className)}>
      <select
        className={classes(styles.control, styles.select)}
        onChange={(event) => onChange(event.target.value as Value)}
        {...rest}
      >
        {options.map(drawOption)}
      </select>
      <ChevronDown className={styles.trailing} size="1rem" />
    </span>
  );
}

interface SearchFieldProps extends ControlProps<"input"> {
  /** Also the accessible name. */
  placeholder: string;
  shortcut?: string;
}

export function SearchField({ shortcut, className, ...input }: SearchFieldProps) {
  const leaveOnEscape = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== "Escape") return;
    input.onChange("");
    event.currentTarget.blur();
  };
  return (
    <span className={classes(styles.frame, className)}>
      <Search className={styles.leading} size="1rem" />
      <TextInput
        type="search"
        className={styles.search}
        aria-label={input.placeholder}
        spellCheck={false}
        onKeyDown={leaveOnEscape}
        {...input}
      />
      {shortcut && !input.value && <kbd className={styles.trailing}>{shortcutText(shortcut)}</kbd>}
    </span>
  );
}
