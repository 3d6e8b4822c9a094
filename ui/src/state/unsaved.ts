import { useEffect } from "react";
import { createStore } from "../kit";

let hasUnsavedChanges = false;

/** The action that waits for the user's leave to drop unsaved changes. */
export const guardedAction = createStore<(() => void) | null>(null);

/** Tells the guard whether the calling form holds unsaved changes. One such form is open at a time. */
export function useUnsavedChanges(dirty: boolean): void {
  useEffect(() => {
    hasUnsavedChanges = dirty;
    return () => {
      hasUnsavedChanges = false;
    };
  }, [dirty]);
}

/** Runs an action that would close the open form, asking first when that loses changes. */
export function guard(action: () => void): void {
  if (hasUnsavedChanges) guardedAction.set(action);
  else action();
}

export function discardUnsavedChanges(): void {
  const action = guardedAction.get();
  hasUnsavedChanges = false;
  guardedAction.set(null);
  action?.();
}
