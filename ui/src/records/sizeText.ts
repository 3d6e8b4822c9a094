const KIBIBYTE = 1024;
const MEBIBYTE = 1024 * 1024;

export function sizeText(bytes: number): string {
  if (bytes < KIBIBYTE) return `${bytes} o`;
  if (bytes < MEBIBYTE) return `${Math.round(bytes / KIBIBYTE)} Ko`;
  return `${(bytes / MEBIBYTE).toFixed(1).replace(".", ",")} Mo`;
}
