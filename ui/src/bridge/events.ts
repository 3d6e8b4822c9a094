import { journalError } from "./commands";
import type { RuleJob, RuleManualReport } from "./core/rules";
import { errorText } from "./errors";
import { nativeHost } from "./host";

export interface EventPayloads {
  /** The account's id. */
  "mail-changed": string;
  /** The account's id. */
  "rules-applied": string;
  "rule-job-changed": RuleJob | null;
  "rules-run-finished": RuleManualReport;
  "drafts-changed": null;
  /** The account's id, once a message that it sent has its copy in its Sent folder. */
  "message-sent": string;
  "appearance-changed": { source: string; appearance: unknown };
}

export type EventName = keyof EventPayloads;

/** The journal wants the host's own words, not what the user would be told. */
function journalText(error: unknown): string {
  return typeof error === "string" ? error : errorText(error);
}

/** Returns at once the function that stops listening, which works even before the host has confirmed. */
export function listen(
  event: string,
  handler: (payload: unknown) => void,
  onError: (text: string) => void,
): () => void {
  let ended = false;
  let unlisten: (() => void) | undefined;
  nativeHost()
    ?.listen(event, (payload) => {
      if (!ended) handler(payload);
    })
    .then(
      (stop) => {
        if (ended) stop();
        else unlisten = stop;
      },
      (error) => onError(journalText(error)),
    );
  return () => {
    if (!ended) unlisten?.();
    ended = true;
  };
}

/** Calls `handler` with each payload of `event` until the returned function is called. */
export function subscribe<Name extends EventName>(
  event: Name,
  handler: (payload: EventPayloads[Name]) => void,
): () => void {
  return listen(event, handler as (payload: unknown) => void, (text) => journalError(`écoute ${event}`, text));
}

/** Sends an event to every window, the calling one included. */
export function announce<Name extends EventName>(event: Name, payload: EventPayloads[Name]): void {
  nativeHost()
    ?.emit(event, payload)
    .catch((error) => journalError(`annonce ${event}`, journalText(error)));
}
