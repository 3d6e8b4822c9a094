import type { Attachment } from "../support/mail";
import { png } from "../support/pictures";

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

/** A PNG picture of hills above a marsh. */
export function landscape(name: string, contentId?: string): Attachment {
  const content = png(WIDTH, HEIGHT, 3, (row, y) => {
    for (let x = 0; x < WIDTH; x++) row.set(landscapeColour(x, y), 3 * x);
  });
  return { name, type: "image/png", content, contentId };
}
