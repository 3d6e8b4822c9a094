import { Pipette } from "lucide-react";
import { type CSSProperties, useRef, useState } from "react";
import { accentPalette, DEFAULT_ACCENT, parseHex, type Rgb, toHex } from "../appearance";
import { Button, Card, classes, Note, NumberInput, TextInput } from "../kit";
import styles from "./AccentPicker.module.css";

const CHANNELS = ["Rouge", "Vert", "Bleu"];

interface AccentPickerProps {
  accent: string;
  /** The new accent, written #rrggbb. */
  onChange: (accent: string) => void;
}

function Variants({ accent }: { accent: string }) {
  const { light, dark } = accentPalette(accent);
  return (
    <div className={styles.variants}>
      <span className={styles.swatch} style={{ background: accent }} />
      <Note>Aperçu des variantes</Note>
      <span className={classes(styles.sample, styles.light)} style={{ color: light.strong, borderColor: light.border }}>
        Clair
      </span>
      <span className={classes(styles.sample, styles.dark)} style={{ color: dark.strong, borderColor: dark.border }}>
        Sombre
      </span>
    </div>
  );
}

function Channel({
  label,
  index,
  colour,
  onChange,
}: {
  label: string;
  index: number;
  colour: Rgb;
  onChange: (accent: string) => void;
}) {
  const withValue = (value: number) => toHex(colour.with(index, value));
  const range = { min: 0, max: 255, value: colour[index]! };
  const track = { "--from": withValue(0), "--to": withValue(255) } as CSSProperties;
  return (
    <div className={styles.line}>
      <span>{label}</span>
      <input
        type="range"
        aria-label={label}
        className={styles.slider}
        style={track}
        {...range}
        onChange={(event) => onChange(withValue(event.target.valueAsNumber))}
      />
      <NumberInput aria-label={`${label} (0 à 255)`} {...range} onChange={(value) => onChange(withValue(value))} />
    </div>
  );
}

function Code({ accent, onChange }: AccentPickerProps) {
  const [typed, setTyped] = useState<string | null>(null);
  const chooser = useRef<HTMLInputElement>(null);
  const type = (text: string) => {
    setTyped(text);
    // Three digits would parse too, but are more likely the start of six.
    const colour = text.trim().replace("#", "").length === 6 && parseHex(text);
    if (colour) onChange(toHex(colour));
  };
  return (
    <div className={styles.line}>
      <span>Code</span>
      <div className={styles.code}>
        <TextInput
          aria-label="Code hexadécimal"
          maxLength={7}
          spellCheck={false}
          value={typed ?? accent}
          onChange={type}
          onBlur={() => setTyped(null)}
        />
        <Button icon={Pipette} onClick={() => chooser.current?.click()}>
          Sélecteur du système…
        </Button>
        <input
          ref={chooser}
          type="color"
          className={styles.chooser}
          tabIndex={-1}
          aria-hidden
          value={accent}
          onChange={(event) => onChange(event.target.value)}
        />
      </div>
    </div>
  );
}

export function AccentPicker({ accent, onChange }: AccentPickerProps) {
  const colour = parseHex(accent) ?? DEFAULT_ACCENT;
  return (
    <Card className={styles.picker}>
      <Variants accent={accent} />
      <div className={styles.controls}>
        {CHANNELS.map((label, index) => (
          <Channel key={label} label={label} index={index} colour={colour} onChange={onChange} />
        ))}
        <Code accent={accent} onChange={onChange} />
      </div>
    </Card>
  );
}
