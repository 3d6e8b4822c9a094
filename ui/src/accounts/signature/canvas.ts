import type { Size } from "./geometry";

/** A new transparent canvas; throws `failure` when the web view has none to give. */
export function blankCanvas(
  { width, height }: Size,
  failure = "Image de signature impossible à préparer.",
): CanvasRenderingContext2D {
  const canvas = Object.assign(document.createElement("canvas"), { width, height });
  const context = canvas.getContext("2d", { willReadFrequently: true });
  if (!context) throw new Error(failure);
  return context;
}
