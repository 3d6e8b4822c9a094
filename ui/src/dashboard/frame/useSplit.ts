import { useLayoutEffect, useRef, useState } from "react";
import { remInPixels, useStore } from "../../kit";
import { dashboardLayout } from "../memory";
import { heldShare, type Split, withSplitMoved } from "./layout";

/** One split of the stored layout, fitted to the element that holds its two sides. */
export function useSplit(split: Split, dimension: "width" | "height") {
  const ref = useRef<HTMLDivElement>(null);
  const [length, setLength] = useState(0);
  const stored = useStore(dashboardLayout, (layout) => layout[split]);
  useLayoutEffect(() => {
    const measure = () => setLength((ref.current?.getBoundingClientRect()[dimension] ?? 0) / remInPixels());
    const observer = new ResizeObserver(measure);
    if (ref.current) observer.observe(ref.current);
    measure();
    return () => observer.disconnect();
  }, [dimension]);

  const move = (pixels: number) =>
    dashboardLayout.update((layout) => withSplitMoved(layout, split, pixels / remInPixels(), length));
  return { ref, length, share: heldShare(split, stored, length), move };
}
