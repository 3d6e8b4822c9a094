import { fromBase64, toBase64 } from "./base64";
import type { AttachmentPayload } from "./core/compose";

function attachmentError(opening: string, file: File, cause: unknown): Error {
  const reason = cause instanceof Error && cause.message ? ` : ${cause.message}` : "";
  return new Error(`${opening}${file.name} »${reason}`);
}

/** A file in the form in which it crosses the bridge. */
export async function attachmentPayload(file: File): Promise<AttachmentPayload> {
  const content = await file.arrayBuffer().catch((error) => {
    throw attachmentError("Impossible de lire la pièce jointe « ", file, error);
  });
  try {
    const data = toBase64(new Uint8Array(content));
    return { name: file.name, mimeType: file.type || "application/octet-stream", data };
  } catch (error) {
    throw attachmentError("Impossible de préparer la pièce jointe « ", file, error);
  }
}

export function attachmentFile(name: string, mimeType: string, data: string): File {
  return new File([fromBase64(data)], name, { type: mimeType });
}
