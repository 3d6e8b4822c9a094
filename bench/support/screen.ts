import { closeSync, openSync, readSync } from "node:fs";
import { join } from "node:path";
import { setTimeout as pause } from "node:timers/promises";
import { Display } from "../../tests/e2e/support/display";

const BYTES_PER_PIXEL = 4;
const PATIENCE_MS = 30_000;
/** Smoothed letters bring dozens of shades; backgrounds, borders and rules only a few. */
const SHADES_OF_TEXT = 24;

export interface Area {
  x: number;
  y: number;
  width: number;
  height: number;
}

export const showsText = (pixels: Uint32Array) => new Set(pixels).size >= SHADES_OF_TEXT;

/** A display whose pixels are read from outside, so that the program under watch is neither changed nor slowed. */
export class Screen {
  private readonly firstPixel: number;
  private readonly bytesPerLine: number;

  private constructor(
    readonly display: Display,
    private readonly file: number,
  ) {
    // Xvfb keeps the screen as an X window dump: a header, a table of colours, then the lines.
    const header = Buffer.alloc(100);
    readSync(file, header);
    this.firstPixel = header.readUInt32BE(0) + 12 * header.readUInt32BE(76);
    this.bytesPerLine = header.readUInt32BE(48);
  }

  static async start(home: string): Promise<Screen> {
    const display = await Display.start(home, ["-fbdir", home]);
    return new Screen(display, openSync(join(home, "Xvfb_screen0"), "r"));
  }

  async stop(): Promise<void> {
    closeSync(this.file);
    await this.display.stop();
  }

  /** Looks at the area every two milliseconds, until it is as wanted. */
  async waitUntil(area: Area, wanted: (pixels: Uint32Array) => boolean): Promise<void> {
    const deadline = performance.now() + PATIENCE_MS;
    while (!wanted(this.read(area))) {
      if (performance.now() > deadline) throw new Error(`Gave up watching ${JSON.stringify(area)}`);
      await pause(2);
    }
  }

  read({ x, y, width, height }: Area): Uint32Array {
    const pixels = new Uint32Array(width * height);
    for (let line = 0; line < height; line++) {
      const position = this.firstPixel + (y + line) * this.bytesPerLine + x * BYTES_PER_PIXEL;
      readSync(this.file, pixels.subarray(line * width, (line + 1) * width), { position });
    }
    return pixels;
  }
}
