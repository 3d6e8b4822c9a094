import { useEffect } from "react";
import { isNativeHost, journalError, onCloseRequest } from "../../bridge";
import { useKeyDown } from "../../kit";
import type { Composition } from "../session/Composition";
import { hasContent, isUnsaved } from "../session/state";

const SHORTCUTS: Record<string, (composition: Composition) => Promise<unknown>> = {
  enter: (composition) => composition.send(),
  s: (composition) => composition.save(),
  w: (composition) => composition.closer.request(),
};

/** In a browser there is no close request to refuse, only the browser's own question. */
function holdBackLeaving({ store }: Composition): () => void {
  const listener = (event: BeforeUnloadEvent) => {
    const state = store.get();
    if (state.closing !== "leaving" && isUnsaved(state) && hasContent(state)) event.preventDefault();
  };
  window.addEventListener("beforeunload", listener);
  return () => window.removeEventListener("beforeunload", listener);
}

/** The window's shortcuts, and the requests to close it. */
export function useWindowControls(composition: Composition): void {
  useKeyDown((event) => {
    // Ctrl with Alt is how AltGr arrives.
    const shortcut = (event.ctrlKey || event.metaKey) && !event.altKey && SHORTCUTS[event.key.toLowerCase()];
    if (!shortcut) return;
    event.preventDefault();
    if (!event.repeat) void shortcut(composition);
  });

  useEffect(() => {
    if (!isNativeHost()) return holdBackLeaving(composition);
    return onCloseRequest(
      () => void composition.closer.request(),
      (reason) => journalError("fenêtre", `surveillance de la fermeture impossible : ${reason}`),
    );
  }, [composition]);
}
