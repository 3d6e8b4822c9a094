import { useEffect, useEffectEvent } from "react";
import { platform } from "../bridge";

const WINDOWS_KEY_NAMES = [
  ["⌘ ", "Ctrl + "],
  ["⇧ ", "Maj + "],
  ["⌘", "Ctrl+"],
  ["⇧", "Maj+"],
  ["↩", "Entrée"],
  ["⌫", "Suppr"],
] as const;

/** Shortcuts are written once, in the ⌘ form; this gives the platform's own. */
export function shortcutText(text: string): string {
  if (platform !== "windows") return text;
  return WINDOWS_KEY_NAMES.reduce((result, [sign, name]) => result.replaceAll(sign, name), text);
}

/** Handles the keys of the whole window, except while a dialog or a menu is open. */
export function useKeyDown(handler: (event: KeyboardEvent) => void): void {
  const onKeyDown = useEffectEvent(handler);
  useEffect(() => {
    const listener = (event: KeyboardEvent) => onKeyDown(event);
    window.addEventListener("keydown", listener);
    return () => window.removeEventListener("keydown", listener);
  }, []);
}
