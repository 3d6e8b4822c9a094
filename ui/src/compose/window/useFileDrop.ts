import { useEffect, useEffectEvent, useState } from "react";

/** Hands over the files dropped anywhere on the window, and tells whether some are being dragged over it. */
export function useFileDrop(onFiles: (files: File[]) => void): boolean {
  // Moving from one element to the next enters the new one before it leaves the old one.
  const [depth, setDepth] = useState(0);
  const takeFiles = useEffectEvent(onFiles);
  useEffect(() => {
    const listeners = new AbortController();
    const on = (name: "dragenter" | "dragover" | "dragleave" | "drop", handle?: (files: FileList) => void) => {
      const listener = (event: DragEvent) => {
        if (!event.dataTransfer?.types.includes("Files")) return;
        event.preventDefault();
        handle?.(event.dataTransfer.files);
      };
      window.addEventListener(name, listener, { signal: listeners.signal });
    };
    on("dragenter", () => setDepth((current) => current + 1));
    on("dragover");
    on("dragleave", () => setDepth((current) => Math.max(0, current - 1)));
    on("drop", (files) => {
      setDepth(0);
      takeFiles([...files]);
    });
    return () => listeners.abort();
  }, []);
  return depth > 0;
}
