import { platform, setWindowChrome } from "../bridge";
import { accentPalette } from "./palette";
import { type Appearance, FONT_FAMILIES } from "./record";

let sentTitleBarColours = "";

/** Asks the core to colour this window's title bar like the rail, unless it already is. */
export function sendTitleBarColours(): void {
  if (platform !== "windows") return;
  const style = getComputedStyle(document.documentElement);
  const caption = style.getPropertyValue("--color-primary").trim();
  const text = style.getPropertyValue("--color-text").trim();
  if (!caption || !text || caption + text === sentTitleBarColours) return;
  sentTitleBarColours = caption + text;
  setWindowChrome(caption, text);
}

function applyAccent(style: CSSStyleDeclaration, { theme, accent }: Appearance): void {
  for (const [scheme, colours] of Object.entries(accentPalette(accent))) {
    for (const [role, colour] of Object.entries(colours)) {
      style.setProperty(`--accent-${scheme}-${role}`, theme === "custom" ? colour : null);
    }
  }
}

/** Writes the appearance on the root element, where the style sheets read it. */
export function applyAppearance(appearance: Appearance): void {
  const { dataset, style } = document.documentElement;
  const { theme, font, displayLevel } = appearance;
  dataset.theme = theme;
  dataset.font = font;
  dataset.density = displayLevel < 0 ? "compact" : displayLevel > 0 ? "large" : "comfortable";
  dataset.displayLevel = String(displayLevel);
  style.setProperty("--font-family-sans", FONT_FAMILIES[font]);
  style.setProperty("--display-level", String(displayLevel));
  applyAccent(style, appearance);
  sendTitleBarColours();
}
