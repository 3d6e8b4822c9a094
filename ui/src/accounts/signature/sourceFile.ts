const MAX_FILE_BYTES = 10 * 1024 * 1024;

export type SourceType = "image/png" | "image/jpeg" | "application/pdf";

const JPEG = { type: "image/jpeg", mismatch: "Le type du fichier JPEG est invalide." } as const;
const FORMATS = new Map<string, { type: SourceType; mismatch: string }>([
  ["png", { type: "image/png", mismatch: "Le type du fichier PNG est invalide." }],
  ["jpg", JPEG],
  ["jpeg", JPEG],
  ["pdf", { type: "application/pdf", mismatch: "Le type du fichier PDF est invalide." }],
]);

export const ACCEPTED_FILES = ".png,.jpg,.jpeg,.pdf,image/png,image/jpeg,application/pdf";

/** The type of a file fit to become a signature; throws the reason for any other. */
export function sourceTypeOf({ name, size, type }: Pick<File, "name" | "size" | "type">): SourceType {
  if (size < 1 || size > MAX_FILE_BYTES) throw new Error("Le fichier de signature doit peser entre 1 octet et 10 Mo.");
  const format = FORMATS.get(name.slice(name.lastIndexOf(".") + 1).toLowerCase());
  if (!format) throw new Error("Formats acceptés : PNG, JPG, JPEG ou PDF.");
  if (type && type !== format.type) throw new Error(format.mismatch);
  return format.type;
}
