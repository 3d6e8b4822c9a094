import { ignoreFailure } from "./errors";
import { isNativeHost, nativeHost } from "./host";

/** Calls the core. A failure that is a bare text comes from the host, not the core, and nothing has journalled it. */
export async function callCommand<Result = null>(name: string, args: object = {}): Promise<Result> {
  const host = nativeHost();
  if (!host) {
    throw { code: "unavailable", message: "Les comptes réels ne sont disponibles que dans l’application Velmor." };
  }
  try {
    return (await host.invoke(name, args)) as Result;
  } catch (error) {
    if (typeof error === "string") journalError(`commande ${name}`, error);
    throw error;
  }
}

/** Bypasses `callCommand`, so that a failing journal can never journal itself. */
function callSilently(name: string, args: object): void {
  nativeHost()?.invoke(name, args).catch(ignoreFailure);
}

export function journalInfo(scope: string, message: string): void {
  callSilently("journal_write", { level: "info", scope, message });
}

export function journalError(scope: string, message: string): void {
  console.error(`[velmor] ${scope} : ${message}`);
  callSilently("journal_write", { level: "error", scope, message });
}

/** Colours the calling window's title bar; both colours are written #rrggbb. */
export function setWindowChrome(caption: string, text: string): void {
  callSilently("window_chrome_set", { caption, text });
}

export async function engineStatusText(): Promise<string> {
  if (!isNativeHost()) return "interface seule (navigateur)";
  const status = await callCommand<{ version: string }>("engine_status");
  return `${status.version} · services non connectés`;
}
