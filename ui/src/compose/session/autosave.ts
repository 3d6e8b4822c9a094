import type { ReadableStore } from "../../kit";
import { type ComposeState, hasContent, isEditing } from "./state";

const QUIET_MS = 3000;
const LONGEST_WAIT_MS = 20_000;
const RETRY_MS = 15_000;

function needsAutosave(state: ComposeState): boolean {
  const changed = state.revision !== state.savedRevision;
  return changed && isEditing(state) && state.closing === "no" && (state.onDisk || hasContent(state));
}

/** Calls `save`, which tells whether it succeeded, when the user pauses or has written for long without a pause. */
export function startAutosave(store: ReadableStore<ComposeState>, save: () => Promise<boolean>): void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let firstChange: number | undefined;
  let scheduledRevision: number | undefined;

  const run = async () => {
    firstChange = undefined;
    const revision = scheduledRevision;
    // A change made meanwhile has its own timer.
    if (!(await save()) && revision === scheduledRevision) timer = setTimeout(schedule, RETRY_MS);
  };
  const schedule = () => {
    clearTimeout(timer);
    if (!needsAutosave(store.get())) return;
    firstChange ??= performance.now();
    const timeLeft = LONGEST_WAIT_MS - (performance.now() - firstChange);
    timer = setTimeout(() => void run(), Math.max(0, Math.min(QUIET_MS, timeLeft)));
  };

  store.subscribe(() => {
    const revision = needsAutosave(store.get()) ? store.get().revision : undefined;
    if (revision === scheduledRevision) return;
    scheduledRevision = revision;
    if (revision === undefined) firstChange = undefined;
    schedule();
  });
}
