import { createStore } from "./store";

/** An error names what went wrong and what became of the user's work: it is kept in sight until read. */
export type ToastTone = "info" | "error";

export interface ToastMessage {
  text: string;
  tone: ToastTone;
}

/** A short confirmation is gone after this; a longer text stays as long as it takes to read. */
const SHORTEST_MS = { info: 2600, error: 8000 } as const;
/** Some sixteen characters a second, slow enough for a text that was not expected, after a moment to see it come. */
const GLANCE_MS = 1000;
const PER_CHARACTER_MS = 60;
/** When the pointer or the focus leaves a toast that was held, it is left this long at least. */
const AFTER_HOLD_MS = 2000;

export function toastDuration({ text, tone }: ToastMessage): number {
  return Math.max(SHORTEST_MS[tone], GLANCE_MS + PER_CHARACTER_MS * [...text].length);
}

export const toastMessage = createStore<ToastMessage | null>(null);
let timer: ReturnType<typeof setTimeout> | undefined;
let endsAt = 0;
let held = false;

function hideIn(delay: number): void {
  clearTimeout(timer);
  endsAt = Date.now() + delay;
  timer = setTimeout(dismissToast, delay);
}

/** Shows a message in the window's `Toast`, in place of the one before. */
export function notify(text: string, tone: ToastTone = "info"): void {
  const message = { text, tone };
  toastMessage.set(message);
  const duration = toastDuration(message);
  if (held) {
    clearTimeout(timer);
    endsAt = Date.now() + duration;
  } else {
    hideIn(duration);
  }
}

export function dismissToast(): void {
  clearTimeout(timer);
  held = false;
  toastMessage.set(null);
}

/** Keeps the toast while the user points at it or has moved the focus into it, as one does to read or to close it. */
export function holdToast(holding: boolean): void {
  if (holding === held || !toastMessage.get()) return;
  held = holding;
  if (holding) clearTimeout(timer);
  else hideIn(Math.max(endsAt - Date.now(), AFTER_HOLD_MS));
}
