import { type AccountConfig, api, errorText } from "../bridge";
import { createStore, useStore } from "../kit";

export type AccountLoadState =
  | { status: "loading" | "empty" | "unavailable" }
  | { status: "loaded"; accounts: AccountConfig[] }
  | { status: "error"; message: string };

const NO_ACCOUNTS: AccountConfig[] = [];

export const accountState = createStore<AccountLoadState>({ status: "loading" });

/** Empty unless the list is loaded. The same array until the list is loaded again. */
export function currentAccounts(): AccountConfig[] {
  const state = accountState.get();
  return state.status === "loaded" ? state.accounts : NO_ACCOUNTS;
}

export function useAccounts(): AccountConfig[] {
  return useStore(accountState, currentAccounts);
}

/** Reads the list again while the present one stays on show. */
export async function reloadAccounts(): Promise<void> {
  if (!api.available()) return accountState.set({ status: "unavailable" });
  try {
    const accounts = await api.accounts();
    accountState.set(accounts.length > 0 ? { status: "loaded", accounts } : { status: "empty" });
  } catch (error) {
    accountState.set({ status: "error", message: errorText(error) });
  }
}

export function loadAccounts(): void {
  accountState.set({ status: "loading" });
  void reloadAccounts();
}
