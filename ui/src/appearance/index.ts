// The theme, typeface, display level and sounds that all windows share.
export { parseHex, type Rgb, toHex } from "./colour";
export { accentPalette } from "./palette";
export * from "./record";
export { playSound, type SoundName } from "./sounds";
export { appearanceStore, startAppearance, useAppearance } from "./store";
