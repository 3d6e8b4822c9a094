function textField(value: unknown, name: string): string | undefined {
  const field = typeof value === "object" && value !== null ? (value as Record<string, unknown>)[name] : undefined;
  return typeof field === "string" ? field : undefined;
}

/** The text to show for any failure. */
export function errorText(error: unknown): string {
  const message = textField(error, "message");
  if (message !== undefined) return message;
  if (typeof error !== "string" || !error.trim()) return "Une erreur inattendue s’est produite.";
  return /not allowed|denied/i.test(error)
    ? "Cette fenêtre n’a pas accès à cette fonction de Velmor (détails dans le journal)."
    : error;
}

export function errorCode(error: unknown): string | undefined {
  return textField(error, "code");
}

/** A rejection handler for the calls whose failure changes nothing for the user. */
export function ignoreFailure(): undefined {
  return undefined;
}
