import { describe, expect, it } from "vitest";
import { accentPalette, normalizeAppearance, parseHex, toHex } from ".";
import { contrast } from "./colour";

describe("normalizeAppearance", () => {
  it.each([undefined, null, "blue", [], { theme: 3, font: "toString", accent: "blue", previewLines: 9 }])(
    "gives the defaults for %j",
    (record) => {
      expect(normalizeAppearance(record)).toEqual({
        theme: "green",
        accent: "#3c9be6",
        font: "expressive",
        displayLevel: 0,
        sounds: true,
        previewLines: 2,
      });
    },
  );

  it.each([
    [{ displayLevel: 2.6 }, { displayLevel: 3 }],
    [{ displayLevel: -7 }, { displayLevel: -3 }],
    [{ displayLevel: "2", density: "large" }, { displayLevel: 0 }],
    [{ density: "large" }, { displayLevel: 1 }],
    [{ density: "compact" }, { displayLevel: -1 }],
    [
      { accent: "#ABC", sounds: false },
      { accent: "#aabbcc", sounds: false },
    ],
  ])("reads %j as %j", (record, expected) => {
    expect(normalizeAppearance(record)).toMatchObject(expected);
  });
});

describe("accentPalette", () => {
  const ratio = (first: string, second: string) => contrast(parseHex(first)!, parseHex(second)!);

  it("is legible in both schemes whatever the accent", () => {
    const steps = [0, 64, 160, 255];
    const accents = steps.flatMap((red) => steps.flatMap((green) => steps.map((blue) => toHex([red, green, blue]))));
    for (const accent of accents) {
      const { light, dark } = accentPalette(accent);
      expect(ratio(light.primary, "#17231b"), accent).toBeGreaterThanOrEqual(7);
      expect(ratio(light.strong, "#ffffff"), accent).toBeGreaterThanOrEqual(4.6);
      expect(ratio(dark.primary, "#eef1f3"), accent).toBeGreaterThanOrEqual(5);
      expect(ratio(dark.strong, "#23272b"), accent).toBeGreaterThanOrEqual(5);
    }
  });

  it.each([
    ["#ff0000", "#ffb3b3"],
    ["#0000ff", "#b3b3ff"],
    ["#608060", "#c8eac8"],
    ["#777777", "#d9d9d9"],
  ])("keeps the hue of %s, and lifts a dull colour but not a grey", (accent, border) => {
    expect(accentPalette(accent).light.border).toBe(border);
  });
});
