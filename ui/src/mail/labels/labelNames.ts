import { type Label, LABEL_COLOURS } from "../../records";

export const MAX_LABEL_NAME_LENGTH = 40;

export function labelNamed(labels: readonly Label[], name: string): Label | undefined {
  return labels.find((label) => label.name.toLowerCase() === name.trim().toLowerCase());
}

/** New labels go round the palette. */
export function nextLabelColour(labels: readonly Label[]): string {
  return LABEL_COLOURS[labels.length % LABEL_COLOURS.length] ?? LABEL_COLOURS[0];
}
