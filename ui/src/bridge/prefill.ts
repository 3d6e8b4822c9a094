import { fromBase64, toBase64 } from "./base64";
import type { ComposeMode, DraftGroup, OriginalMessage } from "./core/compose";

/** What a compose window is opened with. It travels in the window's address. */
export interface ComposePrefill {
  mode: ComposeMode;
  /** The sending account. */
  accountId?: string;
  to?: string[];
  cc?: string[];
  subject?: string;
  original?: OriginalMessage;
  groups?: DraftGroup[];
  /** A stored draft to reopen. */
  draftId?: string;
}

export function encodePrefill(prefill: ComposePrefill): string {
  const base64 = toBase64(new TextEncoder().encode(JSON.stringify(prefill)));
  return base64.replaceAll("+", "-").replaceAll("/", "_").replaceAll("=", "");
}

/** Anything unreadable opens a new message. The fields are for the compose window to check. */
export function decodePrefill(parameter: string | null): ComposePrefill {
  try {
    const bytes = fromBase64((parameter ?? "").replaceAll("-", "+").replaceAll("_", "/"));
    const prefill: unknown = JSON.parse(new TextDecoder("utf-8", { fatal: true }).decode(bytes));
    return typeof prefill === "object" && prefill !== null ? (prefill as ComposePrefill) : { mode: "new" };
  } catch {
    return { mode: "new" };
  }
}
