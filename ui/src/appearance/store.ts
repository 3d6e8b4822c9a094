import { announce, onSettingChanged, readSetting, subscribe, writeSetting } from "../bridge";
import { createStore, useStore } from "../kit";
import { applyAppearance, sendTitleBarColours } from "./document";
import { type Appearance, normalizeAppearance } from "./record";

const SETTING = "appearance";
const windowId = crypto.randomUUID();

function storedAppearance(): Appearance {
  return normalizeAppearance(readSetting(SETTING, {}));
}

const current = createStore(storedAppearance());

export const appearanceStore = {
  get: current.get,

  /** Changes the appearance of every window. */
  update: (changes: Partial<Appearance>): void => {
    const appearance = { ...current.get(), ...changes };
    current.set(appearance);
    // Only the window that makes a change stores it: a late echo from another would undo the next one.
    writeSetting(SETTING, appearance);
    announce("appearance-changed", { source: windowId, appearance });
  },
};

export function useAppearance(): Appearance {
  return useStore(current);
}

/** Applies the stored appearance, then follows the other windows and the system's scheme for the page's life. */
export function startAppearance(): void {
  applyAppearance(current.get());
  writeSetting(SETTING, current.get());
  current.subscribe(() => applyAppearance(current.get()));
  subscribe("appearance-changed", ({ source, appearance }) => {
    if (source !== windowId) current.set(normalizeAppearance(appearance));
  });
  onSettingChanged((name) => {
    if (name === SETTING) current.set(storedAppearance());
  });
  matchMedia("(prefers-color-scheme: dark)").addEventListener("change", sendTitleBarColours);
}
