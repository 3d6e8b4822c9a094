import { type KeyboardEvent, type PointerEvent, useRef } from "react";
import { classes } from "./classes";
import styles from "./Splitter.module.css";

const KEY_STEP = 24;
const KEY_STEPS: Record<"vertical" | "horizontal", Record<string, number>> = {
  vertical: { ArrowLeft: -KEY_STEP, ArrowRight: KEY_STEP },
  horizontal: { ArrowUp: -KEY_STEP, ArrowDown: KEY_STEP },
};

interface SplitterProps {
  label: string;
  /** A vertical splitter stands between two columns. */
  orientation?: "vertical" | "horizontal";
  /** Lets the splitter take the focus and follow the arrow keys. */
  keyboard?: boolean;
  /** The distance in pixels since the previous move. */
  onMove: (distance: number) => void;
  className?: string;
}

export function Splitter({ label, orientation = "vertical", keyboard, onMove, className }: SplitterProps) {
  const previous = useRef(0);
  const positionOf = (event: PointerEvent) => (orientation === "vertical" ? event.clientX : event.clientY);

  const grab = (event: PointerEvent) => {
    if (event.button !== 0) return;
    event.preventDefault();
    event.currentTarget.setPointerCapture(event.pointerId);
    previous.current = positionOf(event);
  };
  const drag = (event: PointerEvent) => {
    if (!event.currentTarget.hasPointerCapture(event.pointerId)) return;
    const distance = positionOf(event) - previous.current;
    previous.current = positionOf(event);
    onMove(distance);
  };
  const step = (event: KeyboardEvent) => {
    const distance = KEY_STEPS[orientation][event.key];
    if (!distance) return;
    event.preventDefault();
    event.stopPropagation();
    onMove(distance);
  };

  return (
    <div
      role="separator"
      aria-label={label}
      aria-orientation={orientation}
      tabIndex={keyboard ? 0 : undefined}
      className={classes(styles.splitter, className)}
      onPointerDown={grab}
      onPointerMove={drag}
      onKeyDown={step}
    />
  );
}
