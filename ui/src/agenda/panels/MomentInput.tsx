import { CalendarDays } from "lucide-react";
import { useRef } from "react";
import { IconButton, TextInput } from "../../kit";
import styles from "./MomentInput.module.css";

// Without a maximum, the field takes years of six digits.
const DATE = { type: "date", max: "9999-12-30" };
const DATE_AND_TIME = { type: "datetime-local", max: "9999-12-30T23:59" };

interface MomentInputProps {
  allDay: boolean;
  value: string;
  onChange: (value: string) => void;
}

/** A required date, with its time unless `allDay`. */
export function MomentInput({ allDay, ...control }: MomentInputProps) {
  const input = useRef<HTMLInputElement>(null);
  const kind = allDay ? DATE : DATE_AND_TIME;
  return (
    <span className={styles.frame}>
      <TextInput
        key={kind.type}
        ref={input}
        className={styles.input}
        required
        // WebKitGTK opens its calendar at any click, and the calendar takes the keys meant for the hour.
        onClick={(click) => click.preventDefault()}
        {...kind}
        {...control}
      />
      <IconButton
        small
        className={styles.picker}
        icon={CalendarDays}
        label="Choisir le jour"
        onClick={() => input.current?.showPicker()}
      />
    </span>
  );
}
