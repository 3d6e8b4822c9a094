import type { GraphicSignature } from "../../bridge";
import { blankCanvas } from "./canvas";
import { encodingSizes, initialDisplaySize, inkedArea, MAX_SOURCE_PIXELS, type Size } from "./geometry";
import { sourceTypeOf } from "./sourceFile";

const MAX_ENCODED_BYTES = 600 * 1024;
const JPEG_QUALITY = 0.9;

async function drawImage(file: File): Promise<CanvasRenderingContext2D> {
  const bitmap = await createImageBitmap(file);
  try {
    const pixels = bitmap.width * bitmap.height;
    if (pixels === 0 || pixels > MAX_SOURCE_PIXELS)
      throw new Error("Les dimensions de cette image sont trop importantes.");
    const context = blankCanvas(bitmap);
    context.drawImage(bitmap, 0, 0);
    return context;
  } finally {
    bitmap.close();
  }
}

async function drawPdf(file: File): Promise<CanvasRenderingContext2D> {
  const { drawFirstPage } = await import("./pdf");
  return drawFirstPage(file);
}

function readPixels(context: CanvasRenderingContext2D): ImageData {
  try {
    return context.getImageData(0, 0, context.canvas.width, context.canvas.height);
  } catch {
    throw new Error("Image de signature impossible à lire.");
  }
}

function trim(source: CanvasRenderingContext2D): HTMLCanvasElement {
  const area = inkedArea(readPixels(source));
  if (!area) throw new Error("La signature semble vide.");
  const trimmed = blankCanvas(area);
  trimmed.drawImage(source.canvas, -area.x, -area.y);
  return trimmed.canvas;
}

/** The image at `size`, in base64. */
function encode(image: HTMLCanvasElement, size: Size, mimeType: string): string {
  const context = blankCanvas(size);
  if (mimeType === "image/jpeg") {
    // JPEG has no transparency, and would turn it black.
    context.fillStyle = "#fff";
    context.fillRect(0, 0, size.width, size.height);
  }
  context.imageSmoothingQuality = "high";
  context.drawImage(image, 0, 0, size.width, size.height);
  const url = context.canvas.toDataURL(mimeType, JPEG_QUALITY);
  return url.slice(url.indexOf(",") + 1);
}

async function prepare(file: File): Promise<GraphicSignature> {
  const sourceType = sourceTypeOf(file);
  const image = trim(await (sourceType === "application/pdf" ? drawPdf(file) : drawImage(file)));
  const mimeType = sourceType === "image/jpeg" ? sourceType : "image/png";
  for (const size of encodingSizes(image)) {
    const data = encode(image, size, mimeType);
    if (Math.ceil((data.length * 3) / 4) > MAX_ENCODED_BYTES) continue;
    return {
      fileName: file.name,
      mimeType,
      data,
      ...initialDisplaySize(size),
      pixelWidth: size.width,
      pixelHeight: size.height,
    };
  }
  throw new Error("La signature préparée dépasse la limite de 600 Ko.");
}

/** Makes a signature of an image or of a PDF's first page: trimmed to its ink, and small enough for every message. */
export async function prepareGraphic(file: File): Promise<GraphicSignature> {
  try {
    return await prepare(file);
  } catch (cause) {
    const reason = (cause instanceof Error && cause.message) || "Erreur inconnue.";
    throw new Error(`Impossible de préparer « ${file.name} » : ${reason}`, { cause });
  }
}
