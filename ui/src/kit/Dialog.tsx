import { type KeyboardEvent, type ReactNode, useId, useLayoutEffect, useRef } from "react";
import { createPortal } from "react-dom";
import { Button } from "./Button";
import { classes } from "./classes";
import styles from "./Dialog.module.css";
import { cycleFocus, useFocusReturn } from "./focus";
import { consume, useLayerKeys } from "./layers";

interface DialogProps {
  title: string;
  /** Escape, or a press outside. */
  onCancel: () => void;
  /** Enter, unless the focus is on a secondary button or in a text area, or a field's own handler prevented it. */
  onConfirm?: () => void;
  /** Suspends `onCancel` and `onConfirm`. */
  busy?: boolean;
  /** The buttons of the footer, the primary one last. */
  actions?: ReactNode;
  wide?: boolean;
  className?: string;
  children?: ReactNode;
}

function hasOwnUseForEnter(target: EventTarget): boolean {
  return target instanceof Element && target.matches('button:not([data-variant="primary"]), textarea, summary');
}

/** A modal dialog, open as long as it is rendered. No key reaches the page behind it. */
export function Dialog({ title, onCancel, onConfirm, busy, actions, wide, className, children }: DialogProps) {
  const titleId = useId();
  const panel = useRef<HTMLDivElement>(null);
  useFocusReturn();
  useLayoutEffect(() => {
    if (!panel.current?.contains(document.activeElement)) panel.current?.focus();
  }, []);

  const cancel = () => {
    if (!busy) onCancel();
  };
  const confirmOnEnter = (event: KeyboardEvent | globalThis.KeyboardEvent) => {
    event.stopPropagation();
    if (event.key !== "Enter" || event.defaultPrevented || !onConfirm) return;
    if (event.target && hasOwnUseForEnter(event.target)) return;
    event.preventDefault();
    if (!busy && !event.repeat) onConfirm();
  };
  useLayerKeys((event) => {
    if (!panel.current) return;
    if (event.key === "Escape") {
      consume(event);
      cancel();
    } else if (event.key === "Tab" || event.code === "Tab") {
      consume(event);
      cycleFocus(panel.current, event.shiftKey ? -1 : 1);
    } else if (!panel.current.contains(event.target as Node)) {
      // The focus falls back to the page when the control that had it is disabled or removed.
      confirmOnEnter(event);
    }
  });

  return createPortal(
    <div
      className={styles.overlay}
      onKeyDown={confirmOnEnter}
      onPointerDown={(event) => event.target === event.currentTarget && cancel()}
    >
      <div
        ref={panel}
        role="dialog"
        aria-modal
        aria-labelledby={titleId}
        tabIndex={-1}
        className={classes(styles.dialog, wide && styles.wide, className)}
      >
        <h2 id={titleId} className={styles.title}>
          {title}
        </h2>
        <div className={styles.body}>{children}</div>
        {actions && <footer className={styles.actions}>{actions}</footer>}
      </div>
    </div>,
    document.body,
  );
}

interface ConfirmDialogProps extends Omit<DialogProps, "actions"> {
  confirmLabel: string;
  onConfirm: () => void;
}

export function ConfirmDialog({ confirmLabel, ...dialog }: ConfirmDialogProps) {
  const actions = (
    <>
      <Button disabled={dialog.busy} onClick={() => dialog.onCancel()}>
        Annuler
      </Button>
      <Button variant="primary" autoFocus disabled={dialog.busy} busy={dialog.busy} onClick={() => dialog.onConfirm()}>
        {confirmLabel}
      </Button>
    </>
  );
  return <Dialog actions={actions} {...dialog} />;
}
