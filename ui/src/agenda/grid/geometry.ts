import { displayScale } from "../../appearance";
import type { Slot } from "../time/layout";

/** In pixels. */
export function hourHeight(displayLevel: number): number {
  return Math.round(54 * displayScale(displayLevel));
}

/** How many lines of text a block of that height holds, inside its padding. */
export function linesIn(height: number, displayLevel: number): number {
  return Math.floor((height - 3) / (14 * displayScale(displayLevel)));
}

/** Where a slot is drawn in its day's column, with a little room between it and its neighbours. */
export function slotBox({ top, height, column, columns }: Slot, displayLevel: number) {
  const pixels = (minutes: number) => (minutes * hourHeight(displayLevel)) / 60;
  return {
    top: pixels(top) + 1,
    height: Math.max(pixels(height) - 2, displayLevel > 0 ? 24 : 18),
    left: `calc(${(100 * column) / columns}% + 2px)`,
    width: `calc(${100 / columns}% - 4px)`,
  };
}
