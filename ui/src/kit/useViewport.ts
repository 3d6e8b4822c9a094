import { useCallback, useLayoutEffect, useRef, useState } from "react";
import type { Span } from "./rowLayout";

export function remInPixels(): number {
  return parseFloat(getComputedStyle(document.documentElement).fontSize) || 15;
}

function measure(element: HTMLElement): Span {
  const rem = remInPixels();
  return { top: element.scrollTop / rem, height: element.clientHeight / rem };
}

/** Follows which part of a scrolling element is in sight, in rem. */
export function useViewport() {
  const ref = useRef<HTMLDivElement>(null);
  const [viewport, setViewport] = useState<Span>({ top: 0, height: 0 });

  const update = useCallback(() => {
    if (!ref.current) return;
    const next = measure(ref.current);
    setViewport((current) => (current.top === next.top && current.height === next.height ? current : next));
  }, []);

  const scroll = useCallback(
    (topFor: (viewport: Span) => number) => {
      if (ref.current) ref.current.scrollTop = Math.round(topFor(measure(ref.current)) * remInPixels());
      update();
    },
    [update],
  );

  useLayoutEffect(() => {
    const observer = new ResizeObserver(update);
    if (ref.current) observer.observe(ref.current);
    return () => observer.disconnect();
  }, [update]);

  return { scroller: { ref, onScroll: update }, viewport, scroll };
}
