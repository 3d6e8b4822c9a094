import type { KeyboardEvent } from "react";
import { classes } from "./classes";
import type { Option } from "./Field";
import { cycleFocus } from "./focus";
import styles from "./Tabs.module.css";

interface TabListProps<Value> {
  /** The accessible name of the list. */
  label: string;
  options: readonly Option<Value>[];
  value: Value;
  onChange: (value: Value) => void;
  className?: string;
}

function moveWithArrows(event: KeyboardEvent<HTMLElement>) {
  if (event.key !== "ArrowLeft" && event.key !== "ArrowRight") return;
  event.preventDefault();
  event.stopPropagation();
  cycleFocus(event.currentTarget, event.key === "ArrowLeft" ? -1 : 1)?.click();
}

function TabList<Value extends string | number>({ label, options, value, onChange, className }: TabListProps<Value>) {
  return (
    <div role="tablist" aria-label={label} className={className} onKeyDown={moveWithArrows}>
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          role="tab"
          aria-selected={option.value === value}
          data-active={option.value === value || undefined}
          disabled={option.disabled}
          onClick={() => onChange(option.value)}
        >
          {option.label}
        </button>
      ))}
    </div>
  );
}

/** A compact choice among a few values. */
export function Segmented<Value extends string | number>({ className, ...list }: TabListProps<Value>) {
  return <TabList className={classes(styles.segmented, className)} {...list} />;
}

/** The underlined tabs above the pages of a form or panel. */
export function Tabs<Value extends string>({ className, ...list }: TabListProps<Value>) {
  return <TabList className={classes(styles.tabs, className)} {...list} />;
}
