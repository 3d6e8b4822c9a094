import { useLayoutEffect, useState } from "react";

const FOCUSABLE = ":is(button, input, select, textarea):enabled, a[href], summary";

/** Focuses and returns the next or previous control of `container`, going round at the ends. */
export function cycleFocus(container: HTMLElement, step: 1 | -1): HTMLElement | undefined {
  const controls = [...container.querySelectorAll<HTMLElement>(FOCUSABLE)].filter(
    (control) => control.getClientRects().length > 0,
  );
  const current = controls.findIndex((control) => control === document.activeElement);
  const next = controls.at((step === 1 ? current + 1 : Math.max(current, 0) - 1) % controls.length);
  next?.focus();
  return next;
}

/** When the component goes away, gives the focus back to where it was before, unless something else took it. */
export function useFocusReturn(): void {
  // Read while rendering: by the time effects run, an auto-focused child has the focus.
  const [origin] = useState(() => document.activeElement);
  useLayoutEffect(
    () => () =>
      queueMicrotask(() => {
        if (origin instanceof HTMLElement && document.activeElement === document.body)
          origin.focus({ preventScroll: true });
      }),
    [origin],
  );
}
