/** What the application injects into the top frame of each of its windows, before any script. */
export interface Host {
  label: string;
  /** Rejects with a text or a {code, message} record. */
  invoke(command: string, args: object): Promise<unknown>;
  /** A command argument through which the core sends messages, in order and before its answer. */
  channel(onMessage: (message: unknown) => void): object;
  listen(event: string, handler: (payload: unknown) => void): Promise<() => void>;
  emit(event: string, payload: unknown): Promise<void>;
  loadAsset(path: string): Promise<ArrayBuffer>;
}

/** Nothing when the page runs in an ordinary browser. */
export function nativeHost(): Host | undefined {
  return (globalThis as { __VELMOR_HOST__?: Host }).__VELMOR_HOST__;
}

export function isNativeHost(): boolean {
  return nativeHost() !== undefined;
}

export type Platform = "windows" | "macos" | "other";

function platformOf(userAgent: string): Platform {
  if (userAgent.includes("Windows")) return "windows";
  return userAgent.includes("Mac") ? "macos" : "other";
}

export const platform = platformOf(globalThis.navigator?.userAgent ?? "");

/** The bytes of a file that the interface carries. The application's policy forbids fetching them. */
export async function loadAsset(path: string): Promise<ArrayBuffer> {
  return nativeHost()?.loadAsset(path) ?? (await fetch(path)).arrayBuffer();
}
