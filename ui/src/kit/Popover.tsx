import { type ComponentProps, useEffect, useEffectEvent, useLayoutEffect, useRef } from "react";
import { createPortal } from "react-dom";
import { classes } from "./classes";
import { useFocusReturn } from "./focus";
import { consume, useLayerKeys } from "./layers";
import styles from "./Popover.module.css";

const WINDOW_MARGIN = 8;

export interface PopoverProps extends Omit<ComponentProps<"div">, "ref"> {
  /** Where the top left corner goes, in the window's pixels. */
  x: number;
  y: number;
  /** A press outside, Escape, or the window losing the focus. */
  onClose: () => void;
}

function keepInside(position: number, size: number, limit: number): string {
  return `${Math.max(WINDOW_MARGIN, Math.min(position, limit - size - WINDOW_MARGIN))}px`;
}

/** A panel floating at a point, kept inside the window. It takes the focus while it is rendered. */
export function Popover({ x, y, onClose, onKeyDown, className, ...rest }: PopoverProps) {
  const panel = useRef<HTMLDivElement>(null);
  useFocusReturn();

  useLayoutEffect(() => {
    if (!panel.current) return;
    panel.current.style.left = keepInside(x, panel.current.offsetWidth, window.innerWidth);
    panel.current.style.top = keepInside(y, panel.current.offsetHeight, window.innerHeight);
  });

  const close = useEffectEvent(onClose);
  useEffect(() => {
    if (!panel.current?.contains(document.activeElement)) panel.current?.focus();
    const listeners = new AbortController();
    const closeIfOutside = (event: Event) => {
      if (!panel.current?.contains(event.target as Node)) close();
    };
    window.addEventListener("pointerdown", closeIfOutside, { capture: true, signal: listeners.signal });
    window.addEventListener("blur", () => close(), { signal: listeners.signal });
    return () => listeners.abort();
  }, []);

  useLayerKeys((event) => {
    if (event.key !== "Escape") return;
    consume(event);
    onClose();
  });

  return createPortal(
    <div
      ref={panel}
      tabIndex={-1}
      className={classes(styles.popover, className)}
      onKeyDown={(event) => {
        event.stopPropagation();
        onKeyDown?.(event);
      }}
      {...rest}
    />,
    document.body,
  );
}
