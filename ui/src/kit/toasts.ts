import { createStore } from "./store";

const TOAST_DURATION_MS = 2600;

export const toastMessage = createStore<string | null>(null);
let timer: ReturnType<typeof setTimeout> | undefined;

/** Shows a short message in the window's `Toast`, in place of the one before. */
export function notify(message: string): void {
  clearTimeout(timer);
  toastMessage.set(message);
  timer = setTimeout(() => toastMessage.set(null), TOAST_DURATION_MS);
}
