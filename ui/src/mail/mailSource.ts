import { api, openComposeWindow, subscribe } from "../bridge";
import { notify, useStore } from "../kit";
import { boxUnreadCount, INBOXES, type MessageRow } from "../records";
import { accountState, currentAccounts } from "../state";
import { type ReplyMode, replyPrefill } from "./replyPrefill";
import { findAccount } from "./scopes";
import { createMailSource } from "./source/createMailSource";

/** The mail of the main window. It keeps its lists between visits of the views. */
export const mailSource = createMailSource(api, notify);

/** Keeps the mail in step with the account list and the core's events, for the window's life. */
export function startMail(): void {
  accountState.subscribe(() => void mailSource.setAccounts(currentAccounts()));
  subscribe("mail-changed", (accountId) => void mailSource.reload(accountId));
  subscribe("rules-applied", (accountId) => void mailSource.refreshLoaded(accountId));
  // A server that keeps every message in a folder of its own files the copy there too.
  subscribe("message-sent", (accountId) => {
    for (const role of ["sent", "all"] as const) void mailSource.refreshRole(accountId, role);
  });
}

export function useUnreadInInboxes(): number {
  return useStore(mailSource.state, ({ messages, folders }) => boxUnreadCount(messages, folders, INBOXES));
}

/** Opens a compose window that answers or forwards the message. */
export function replyTo(message: MessageRow, mode: ReplyMode): void {
  const ownAddress = findAccount(mailSource.state.get(), message.accountId)?.email ?? "";
  openComposeWindow(replyPrefill(message, mode, ownAddress));
}
