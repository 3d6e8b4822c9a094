import { clamp } from "../kit";
import { contrast, fromHsl, hueAndSaturation, parseHex, type Rgb, toHex } from "./colour";

export type AccentColours = Record<"primary" | "strong" | "soft" | "border" | "focus", string>;

const FALLBACK_ACCENT: Rgb = [82, 140, 49];
const LIGHT = { text: [0x17, 0x23, 0x1b], surface: [0xff, 0xff, 0xff] } as const;
const DARK = { text: [0xee, 0xf1, 0xf3], surface: [0x23, 0x27, 0x2b] } as const;
const GREY_BELOW = 0.08;
const MIN_SATURATION = 0.45;

/** Steps the lightness from `start` until the colour stands out from `against` by the ratio `target`. */
function seek(hue: number, saturation: number, start: number, step: number, against: Rgb, target: number): Rgb {
  let lightness = start;
  while (contrast(fromHsl(hue, saturation, lightness), against) < target && lightness > 0 && lightness < 1) {
    lightness = clamp(lightness + step, 0, 1);
  }
  return fromHsl(hue, saturation, lightness);
}

function lightColours(hue: number, saturation: number): AccentColours {
  const strong = seek(hue, saturation * 0.9 + 0.05, 0.42, -0.01, LIGHT.surface, 4.6);
  return {
    primary: toHex(seek(hue, saturation, 0.76, 0.01, LIGHT.text, 7)),
    strong: toHex(strong),
    soft: toHex(fromHsl(hue, saturation, 0.94)),
    border: toHex(fromHsl(hue, saturation, 0.85)),
    focus: `rgba(${strong.join(", ")}, 0.26)`,
  };
}

function darkColours(hue: number, saturation: number): AccentColours {
  const strong = seek(hue, saturation * 0.95 + 0.05, 0.62, 0.01, DARK.surface, 5);
  return {
    primary: toHex(seek(hue, saturation * 0.85, 0.27, -0.01, DARK.text, 5)),
    strong: toHex(strong),
    soft: toHex(fromHsl(hue, saturation * 0.35, 0.17)),
    border: toHex(fromHsl(hue, saturation * 0.45, 0.37)),
    focus: `rgba(${strong.join(", ")}, 0.34)`,
  };
}

/** The colours of the custom theme: the accent's hue, made legible in both schemes. */
export function accentPalette(accent: string): { light: AccentColours; dark: AccentColours } {
  const [hue, given] = hueAndSaturation(parseHex(accent) ?? FALLBACK_ACCENT);
  const saturation = given < GREY_BELOW ? given : Math.max(given, MIN_SATURATION);
  return { light: lightColours(hue, saturation), dark: darkColours(hue, saturation) };
}
