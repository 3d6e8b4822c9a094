type KeyPress = Pick<KeyboardEvent, "key" | "ctrlKey" | "altKey" | "shiftKey">;

const BROWSER_KEYS = [
  "F3",
  "F5",
  "F7",
  "BrowserBack",
  "BrowserForward",
  "BrowserRefresh",
  "BrowserSearch",
  "BrowserHome",
];
const BROWSER_KEYS_WITH_ALT = ["ArrowLeft", "ArrowRight", "Home"];
const BROWSER_KEYS_WITH_CTRL = [..."rpuoghdltnsfek"];
const BACK_AND_FORWARD_BUTTONS = [3, 4];

/** Whether the web view would take the key as a browser does: to reload, print, search, navigate. */
export function isBrowserShortcut({ key, ctrlKey, altKey, shiftKey }: KeyPress): boolean {
  if (BROWSER_KEYS.includes(key)) return true;
  // Ctrl and Alt together are AltGr, which types characters.
  if (altKey) return !ctrlKey && BROWSER_KEYS_WITH_ALT.includes(key);
  const letter = key.toLowerCase();
  return ctrlKey && (BROWSER_KEYS_WITH_CTRL.includes(letter) || (letter === "j" && !shiftKey));
}

function needsTextMenu({ target }: MouseEvent): boolean {
  const inField =
    target instanceof Element && target.closest('input, textarea, select, [contenteditable="true"]') !== null;
  return inField || Boolean(getSelection()?.toString());
}

/** Stops the web view from behaving as a browser. The interface's own handlers still get every event. */
export function suppressBrowserBehaviour(): void {
  window.addEventListener("keydown", (event) => isBrowserShortcut(event) && event.preventDefault(), true);
  window.addEventListener("contextmenu", (event) => needsTextMenu(event) || event.preventDefault());
  window.addEventListener(
    "mouseup",
    (event) => BACK_AND_FORWARD_BUTTONS.includes(event.button) && event.preventDefault(),
    true,
  );
}
