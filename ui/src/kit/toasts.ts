import { createStore } from "./store";

/** An error names what went wrong and what became of the user's work: it stays until the user closes it. */
export type ToastTone = "info" | "error";

export interface ToastMessage {
  text: string;
  tone: ToastTone;
}

/** A short confirmation is gone after this; a longer one stays as long as it takes to read. */
const SHORTEST_MS = 2600;
/** Some sixteen characters a second, after a moment to see it come. */
const GLANCE_MS = 1000;
const PER_CHARACTER_MS = 60;

/** How long a confirmation of that text stays. */
export function toastDuration(text: string): number {
  return Math.max(SHORTEST_MS, GLANCE_MS + PER_CHARACTER_MS * [...text].length);
}

export const toastMessage = createStore<ToastMessage | null>(null);
let timer: ReturnType<typeof setTimeout> | undefined;

/** Shows a message in the window's `Toast`, in place of the one before. */
export function notify(text: string, tone: ToastTone = "info"): void {
  clearTimeout(timer);
  toastMessage.set({ text, tone });
  if (tone === "info") timer = setTimeout(dismissToast, toastDuration(text));
}

export function dismissToast(): void {
  clearTimeout(timer);
  toastMessage.set(null);
}
