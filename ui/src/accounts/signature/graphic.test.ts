import { expect, it } from "vitest";
import { encodingSizes, initialDisplaySize, inkedArea } from "./geometry";
import { sourceTypeOf } from "./sourceFile";

/** A transparent image of 40 × 30 with a few pixels set. */
function image(...pixels: [x: number, y: number, rgba: number[]][]) {
  const data = new Uint8ClampedArray(40 * 30 * 4);
  for (const [x, y, rgba] of pixels) data.set(rgba, (y * 40 + x) * 4);
  return { data, width: 40, height: 30 };
}

it("trims to the ink and a margin, without leaving the image", () => {
  const [faintInk, paleYellow] = [
    [0, 0, 0, 12],
    [255, 255, 245, 255],
  ];
  expect(inkedArea(image([20, 10, faintInk], [15, 12, paleYellow]))).toEqual({ x: 9, y: 4, width: 18, height: 15 });
  expect(inkedArea(image([2, 29, faintInk]))).toEqual({ x: 0, y: 23, width: 9, height: 7 });
  expect(inkedArea(image([5, 5, [0, 0, 0, 11]], [6, 6, [246, 246, 246, 255]]))).toBeUndefined();
});

it("tries six shrinking sizes, none of them empty", () => {
  expect(encodingSizes({ width: 1000, height: 300 }).map(({ width }) => width)).toEqual([
    1000, 750, 563, 422, 317, 238,
  ]);
  expect(encodingSizes({ width: 9000, height: 2 })[0]).toEqual({ width: 1200, height: 1 });
});

it.each([
  [1200, 360],
  [480, 240],
  [400, 360],
  [300, 300],
])("shows an image of %i pixels at %i", (pixels, shown) => {
  expect(initialDisplaySize({ width: pixels, height: pixels / 4 })).toEqual({ width: shown, height: shown / 4 });
});

it("accepts a file by its extension, unless its size or stated type says otherwise", () => {
  expect(sourceTypeOf({ name: "Ma.signature.JPG", size: 10_485_760, type: "" })).toBe("image/jpeg");
  expect(() => sourceTypeOf({ name: "a.png", size: 10_485_761, type: "" })).toThrow("entre 1 octet et 10 Mo");
  expect(() => sourceTypeOf({ name: "a.png", size: 0, type: "" })).toThrow("entre 1 octet et 10 Mo");
  expect(() => sourceTypeOf({ name: "a.png.svg", size: 1, type: "image/png" })).toThrow("Formats acceptés");
  expect(() => sourceTypeOf({ name: "a.pdf", size: 1, type: "image/png" })).toThrow("fichier PDF est invalide");
});
