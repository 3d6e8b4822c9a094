import type { CSSProperties } from "react";
import { appearanceStore, FONT_FAMILIES, type FontId, type ThemeId } from "../appearance";
import { classes } from "../kit";
import styles from "./AppearanceCards.module.css";

const THEMES: { id: ThemeId; label: string; swatch?: string }[] = [
  { id: "green", label: "Vert", swatch: "#B8E986" },
  { id: "blue", label: "Bleu", swatch: "#8ED1FC" },
  { id: "orange", label: "Orange", swatch: "#FFBE74" },
  { id: "pink", label: "Rose", swatch: "#F5A9C6" },
  { id: "purple", label: "Violet", swatch: "#C5A5F2" },
  { id: "custom", label: "Personnalisée" },
];

const FONTS: { id: FontId; label: string; detail: string }[] = [
  { id: "modern", label: "Moderne", detail: "Neutre et nette : la police du système." },
  { id: "classic", label: "Classique", detail: "À empattements, posée et littéraire." },
  { id: "expressive", label: "Expressive", detail: "Outfit, géométrique et chaleureuse (par défaut)." },
  { id: "mono", label: "Informatique", detail: "Chasse fixe : Consolas sous Windows, Menlo sous macOS." },
];

export function ThemeCards({ theme, accent }: { theme: ThemeId; accent: string }) {
  return (
    <div className={styles.themes}>
      {THEMES.map(({ id, label, swatch = accent }) => (
        <button
          key={id}
          type="button"
          className={classes(styles.card, styles.theme)}
          aria-pressed={id === theme}
          data-active={id === theme || undefined}
          onClick={() => appearanceStore.update({ theme: id })}
        >
          <span className={styles.miniature} style={{ "--swatch": swatch } as CSSProperties}>
            <i />
            <i />
            <i />
          </span>
          {label}
        </button>
      ))}
    </div>
  );
}

export function FontCards({ font }: { font: FontId }) {
  return (
    <div role="radiogroup" aria-label="Typographie" className={styles.fonts}>
      {FONTS.map(({ id, label, detail }) => (
        <label key={id} className={classes(styles.card, styles.font)} data-active={id === font || undefined}>
          <input
            type="radio"
            name="font"
            aria-label={label}
            checked={id === font}
            onChange={() => appearanceStore.update({ font: id })}
          />
          <span className={styles.glyphs} style={{ fontFamily: FONT_FAMILIES[id] }}>
            Aa
          </span>
          <strong>{label}</strong>
          <span className={styles.sample} style={{ fontFamily: FONT_FAMILIES[id] }}>
            Réunion de jeudi : l’ordre du jour est prêt.
          </span>
          <span className={styles.detail}>{detail}</span>
        </label>
      ))}
    </div>
  );
}
