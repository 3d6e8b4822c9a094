import { getDocument, type PDFPageProxy, PDFWorker } from "pdfjs-dist/legacy/build/pdf.mjs";
import workerUrl from "pdfjs-dist/legacy/build/pdf.worker.min.mjs?url";
import { ignoreFailure } from "../../bridge";
import { blankCanvas } from "./canvas";
import { pdfScale } from "./geometry";

const FAILURE = "La première page du PDF ne peut pas être rendue.";

async function drawPage(page: PDFPageProxy): Promise<CanvasRenderingContext2D> {
  const viewport = page.getViewport({ scale: pdfScale(page.getViewport({ scale: 1 })) });
  const side = (length: number) => Math.max(1, Math.ceil(length));
  const context = blankCanvas({ width: side(viewport.width), height: side(viewport.height) }, FAILURE);
  await page.render({ canvas: context.canvas, viewport, background: "transparent" }).promise;
  return context;
}

export async function drawFirstPage(file: File): Promise<CanvasRenderingContext2D> {
  const data = await file.arrayBuffer();
  // Left to itself, the renderer starts its worker from a blob, which the page's policy forbids.
  const port = new Worker(workerUrl, { type: "module" });
  const workerFailure = new Promise<never>((_, reject) => (port.onerror = () => reject(new Error(FAILURE))));
  const loading = getDocument({
    data,
    worker: PDFWorker.create({ port }),
    useSystemFonts: true,
    isEvalSupported: false,
    useWasm: false,
  });
  try {
    return await Promise.race([workerFailure, loading.promise.then((pdf) => pdf.getPage(1)).then(drawPage)]);
  } finally {
    void Promise.race([workerFailure, loading.destroy()])
      .catch(ignoreFailure)
      .finally(() => port.terminate());
  }
}
