const PREFIX = "velmor.desktop.";

/** The stored preference, or `fallback` when it is missing or unreadable. Its shape is for the caller to check. */
export function readSetting<Value>(name: string, fallback: Value): Value {
  try {
    const text = localStorage.getItem(PREFIX + name);
    return text === null ? fallback : (JSON.parse(text) as Value);
  } catch {
    return fallback;
  }
}

export function writeSetting(name: string, value: unknown): void {
  try {
    localStorage.setItem(PREFIX + name, JSON.stringify(value));
  } catch {
    // Storage is full or refused: the preference lasts as long as the page.
  }
}

/** Reports the name of each preference that another window writes, until the returned function is called. */
export function onSettingChanged(handler: (name: string) => void): () => void {
  const listener = ({ key }: StorageEvent) => {
    if (key?.startsWith(PREFIX)) handler(key.slice(PREFIX.length));
  };
  globalThis.addEventListener?.("storage", listener);
  return () => globalThis.removeEventListener?.("storage", listener);
}
