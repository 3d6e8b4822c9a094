import { useEffectEvent, useLayoutEffect } from "react";

const openLayers: object[] = [];

/** Gives `handler` every key before the rest of the page, as long as this is the last dialog or popover opened. */
export function useLayerKeys(handler: (event: KeyboardEvent) => void): void {
  const onKeyDown = useEffectEvent(handler);
  useLayoutEffect(() => {
    const listener = (event: KeyboardEvent) => {
      if (openLayers.at(-1) === listener && !event.isComposing) onKeyDown(event);
    };
    openLayers.push(listener);
    window.addEventListener("keydown", listener, true);
    return () => {
      openLayers.splice(openLayers.indexOf(listener), 1);
      window.removeEventListener("keydown", listener, true);
    };
  }, []);
}

/** Keeps a key from everything else, the web view included. */
export function consume(event: KeyboardEvent): void {
  event.preventDefault();
  event.stopImmediatePropagation();
}
