import type { AttachmentInfo } from "../bridge";
import { sizeText } from "./sizeText";

export interface AttachmentRow {
  readonly index: number;
  readonly name: string;
  readonly size: string;
  readonly extension: string;
}

function after(text: string, separator: string): string {
  return text.slice(text.lastIndexOf(separator) + 1);
}

export function attachmentRow({ index, name, mimeType, size }: AttachmentInfo): AttachmentRow {
  const extension = name.includes(".") ? after(name, ".").toLowerCase() : after(mimeType, "/");
  return { index, name, size: sizeText(size), extension };
}
