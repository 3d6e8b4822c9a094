import { clamp } from "../kit";
import { parseHex, toHex } from "./colour";

const THEMES = ["green", "blue", "orange", "pink", "purple", "custom"] as const;
export type ThemeId = (typeof THEMES)[number];

export const FONT_FAMILIES = {
  modern:
    "-apple-system, BlinkMacSystemFont, 'SF Pro Text', 'Segoe UI Variable Text', 'Segoe UI', Inter, Roboto, " +
    "'Helvetica Neue', Arial, sans-serif",
  classic: "'Iowan Old Style', 'Palatino Linotype', Palatino, 'Book Antiqua', Charter, Georgia, Cambria, serif",
  expressive: "'Outfit Variable', 'Outfit', sans-serif",
  mono: "Consolas, Menlo, 'SF Mono', 'Cascadia Mono', 'DejaVu Sans Mono', 'Liberation Mono', monospace",
};
export type FontId = keyof typeof FONT_FAMILIES;

export const MAX_DISPLAY_LEVEL = 3;
export const DEFAULT_ACCENT = [60, 155, 230] as const;

export interface Appearance {
  theme: ThemeId;
  /** The base of the custom theme, written #rrggbb. */
  accent: string;
  font: FontId;
  /** A whole number from −3 to +3. */
  displayLevel: number;
  sounds: boolean;
  previewLines: 1 | 2;
}

function normalizeLevel({ displayLevel, density }: Record<string, unknown>): number {
  // Older records have a density in place of a level.
  if (displayLevel === undefined) return density === "compact" ? -1 : density === "large" ? 1 : 0;
  if (typeof displayLevel !== "number" || !Number.isFinite(displayLevel)) return 0;
  return clamp(Math.round(displayLevel), -MAX_DISPLAY_LEVEL, MAX_DISPLAY_LEVEL);
}

/** Makes an appearance of anything stored or received: each missing or wrong field takes its default. */
export function normalizeAppearance(record: unknown): Appearance {
  const fields: Record<string, unknown> = typeof record === "object" ? { ...record } : {};
  const { theme, accent, font, sounds, previewLines } = fields;
  return {
    theme: THEMES.find((id) => id === theme) ?? "green",
    accent: toHex((typeof accent === "string" && parseHex(accent)) || DEFAULT_ACCENT),
    font: typeof font === "string" && Object.hasOwn(FONT_FAMILIES, font) ? (font as FontId) : "expressive",
    displayLevel: normalizeLevel(fields),
    sounds: sounds !== false,
    previewLines: previewLines === 1 ? 1 : 2,
  };
}

/** The factor for what is measured in pixels rather than in rem. */
export function displayScale(displayLevel: number): number {
  return (15 + displayLevel) / 15;
}
