import { crc32, deflateSync } from "node:zlib";
import type { Attachment } from "../support/mail";

/** A real one-page PDF: a title, then lines of text. */
export function pdf(name: string, title: string, lines: string[]): Attachment {
  const shown = (line: string) => `<${Buffer.from(line.replaceAll("’", "\x92"), "latin1").toString("hex")}> '`;
  const page = `BT /F1 20 Tf 72 780 Td 26 TL ${shown(title)} /F1 12 Tf ${lines.map(shown).join(" ")} ET`;
  const objects = [
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
    `<< /Length ${page.length} >>\nstream\n${page}\nendstream`,
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
  ];
  let body = "%PDF-1.4\n";
  let table = `xref\n0 ${objects.length + 1}\n0000000000 65535 f \n`;
  objects.forEach((object, index) => {
    table += `${String(body.length).padStart(10, "0")} 00000 n \n`;
    body += `${index + 1} 0 obj\n${object}\nendobj\n`;
  });
  const trailer = `trailer\n<< /Size ${objects.length + 1} /Root 1 0 R >>\nstartxref\n${body.length}\n%%EOF\n`;
  return { name, type: "application/pdf", content: body + table + trailer };
}

export function spreadsheet(name: string, rows: string[]): Attachment {
  return { name, type: "text/csv; charset=utf-8", content: rows.join("\r\n") };
}

const WIDTH = 1120;
const HEIGHT = 320;

function landscapeColour(x: number, y: number): number[] {
  if (y > 265 + 10 * Math.sin(x / 70)) return [104, 170, 196];
  if (y > 215 + 28 * Math.sin(x / 150 + 2)) return [79, 138, 61];
  if (y > 170 + 38 * Math.sin(x / 210)) return [150, 200, 116];
  if (Math.hypot(x - 880, y - 90) < 44) return [255, 214, 120];
  return [205 + y / 6, 232 + y / 14, 246];
}

function pngChunk(type: string, data: Buffer): Buffer {
  const chunk = Buffer.concat([Buffer.alloc(4), Buffer.from(type), data, Buffer.alloc(4)]);
  chunk.writeUInt32BE(data.length);
  chunk.writeUInt32BE(crc32(chunk.subarray(4, -4)), chunk.length - 4);
  return chunk;
}

/** A PNG picture of hills above a marsh. */
export function landscape(name: string, contentId?: string): Attachment {
  const rowSize = 1 + 3 * WIDTH; // Each row begins with its filter: none.
  const pixels = Buffer.alloc(rowSize * HEIGHT);
  for (let y = 0; y < HEIGHT; y++) {
    for (let x = 0; x < WIDTH; x++) pixels.set(landscapeColour(x, y), y * rowSize + 1 + 3 * x);
  }
  const header = Buffer.from([0, 0, 0, 0, 0, 0, 0, 0, 8, 2, 0, 0, 0]); // 8-bit RGB.
  header.writeUInt32BE(WIDTH);
  header.writeUInt32BE(HEIGHT, 4);
  const content = Buffer.concat([
    Buffer.from("\x89PNG\r\n\x1a\n", "latin1"),
    pngChunk("IHDR", header),
    pngChunk("IDAT", deflateSync(pixels)),
    pngChunk("IEND", Buffer.alloc(0)),
  ]);
  return { name, type: "image/png", content, contentId };
}
