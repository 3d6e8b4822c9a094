export interface Size {
  width: number;
  height: number;
}

export interface Rectangle extends Size {
  x: number;
  y: number;
}

export const MAX_SOURCE_PIXELS = 20_000_000;
export const MAX_DISPLAY_SIZE = 2400;
const MARGIN = 6;
const MAX_ENCODED_WIDTH = 1200;
const ENCODING_ATTEMPTS = 6;
const MAX_INITIAL_DISPLAY_WIDTH = 360;
// An image this wide is taken to be meant for a double-density screen.
const DOUBLE_DENSITY_WIDTH = 480;

function isBackground(rgba: Uint8ClampedArray, at: number): boolean {
  return rgba[at + 3]! < 12 || (rgba[at]! > 245 && rgba[at + 1]! > 245 && rgba[at + 2]! > 245);
}

/** What is neither white nor transparent, with a margin; nothing for a blank image. */
export function inkedArea({ data, width, height }: Size & { data: Uint8ClampedArray }): Rectangle | undefined {
  let [left, top, right, bottom] = [width, height, -1, -1];
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      if (isBackground(data, (y * width + x) * 4)) continue;
      left = Math.min(left, x);
      right = Math.max(right, x);
      top = Math.min(top, y);
      bottom = y;
    }
  }
  if (right < 0) return undefined;
  const x = Math.max(0, left - MARGIN);
  const y = Math.max(0, top - MARGIN);
  return { x, y, width: Math.min(width, right + 1 + MARGIN) - x, height: Math.min(height, bottom + 1 + MARGIN) - y };
}

function wholePixels(length: number): number {
  return Math.max(1, Math.round(length));
}

/** `size` with one dimension set, and the other following it. */
export function scaled(size: Size, dimension: keyof Size, length: number): Size {
  const follow = (side: number) => wholePixels((side * length) / size[dimension]);
  return { width: follow(size.width), height: follow(size.height) };
}

/** The sizes at which to try encoding an image, largest first. */
export function encodingSizes(source: Size): Size[] {
  const sizes: Size[] = [];
  let width = Math.min(MAX_ENCODED_WIDTH, source.width);
  while (sizes.length < ENCODING_ATTEMPTS) {
    sizes.push(scaled(source, "width", width));
    width = wholePixels(width * 0.75);
  }
  return sizes;
}

export function initialDisplaySize(encoded: Size): Size {
  const natural = encoded.width >= DOUBLE_DENSITY_WIDTH ? Math.round(encoded.width / 2) : encoded.width;
  return scaled(encoded, "width", Math.min(MAX_INITIAL_DISPLAY_WIDTH, natural));
}

/** How much to enlarge a PDF page so that a small signature on it stays sharp. */
export function pdfScale({ width, height }: Size): number {
  return Math.min(6, 2400 / width, Math.sqrt(MAX_SOURCE_PIXELS / (width * height)));
}
