import { Check, Plus } from "lucide-react";
import { useId } from "react";
import { classes } from "../../kit";
import { LABEL_COLOURS } from "../../records";
import styles from "./ColourSwatches.module.css";

const PICKER_START = LABEL_COLOURS[5];

interface ColourSwatchesProps {
  label: string;
  value: string | undefined;
  onChange: (colour: string) => void;
}

/** The palette, and the system's picker for any other colour. */
export function ColourSwatches({ label, value, onChange }: ColourSwatchesProps) {
  const group = useId();
  const custom = LABEL_COLOURS.some((colour) => colour === value) ? undefined : value;
  const check = <Check size="1rem" strokeWidth={3} />;
  return (
    <div role="radiogroup" aria-label={label} className={styles.swatches}>
      {LABEL_COLOURS.map((colour) => (
        <span key={colour} className={styles.swatch} style={{ background: colour }}>
          <input
            type="radio"
            name={group}
            aria-label={colour}
            checked={colour === value}
            onChange={() => onChange(colour)}
          />
          {colour === value && check}
        </span>
      ))}
      <span
        className={classes(styles.swatch, !custom && styles.other)}
        style={{ background: custom }}
        title="Autre couleur…"
      >
        <input
          type="color"
          aria-label="Autre couleur"
          value={value ?? PICKER_START}
          onChange={(event) => onChange(event.target.value)}
        />
        {custom ? check : <Plus size="1rem" />}
      </span>
    </div>
  );
}
