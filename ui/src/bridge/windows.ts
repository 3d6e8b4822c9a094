import { callCommand } from "./commands";
import { ignoreFailure } from "./errors";
import { listen } from "./events";
import { isNativeHost, platform } from "./host";
import { type ComposePrefill, encodePrefill } from "./prefill";

const COMPOSE_SIZE = { width: 760, height: 680, minWidth: 560, minHeight: 460 };

// Tells apart the windows opened within one millisecond.
let composeWindowsOpened = 0;

/** Asks for a compose window. The "compose-" prefix of its label is what gives it its permissions. */
export function openComposeWindow(prefill: ComposePrefill = { mode: "new" }): void {
  const url = `/?window=compose&draft=${encodePrefill(prefill)}`;
  if (!isNativeHost()) {
    window.open(url, `compose-${Date.now()}`, `popup,width=${COMPOSE_SIZE.width},height=${COMPOSE_SIZE.height}`);
    return;
  }
  const options = {
    label: `compose-${Date.now()}-${++composeWindowsOpened}`,
    url,
    title: prefill.subject || "Nouveau message",
    ...COMPOSE_SIZE,
    // On Windows, dropped files reach the page only when the window leaves them alone.
    ...(platform === "windows" ? { dragDropEnabled: false } : { titleBarStyle: "overlay", hiddenTitle: true }),
  };
  callCommand("plugin:webview|create_webview_window", { options }).catch(ignoreFailure);
}

/** Ends the calling window at once, without raising its close request. */
export async function closeCurrentWindow(): Promise<void> {
  if (isNativeHost()) await callCommand("plugin:window|destroy");
  else window.close();
}

export async function focusCurrentWindow(): Promise<void> {
  if (isNativeHost()) await callCommand("plugin:window|set_focus");
}

/** Until the returned function is called, the window refuses to close and leaves the decision to `handler`. */
export function onCloseRequest(handler: () => void, onError: (text: string) => void): () => void {
  return listen("window-close-requested", () => handler(), onError);
}
