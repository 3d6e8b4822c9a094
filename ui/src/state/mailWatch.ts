import { api, ignoreFailure, type WatchMode } from "../bridge";
import { settingStore } from "../kit";
import { accountState } from "./accounts";

const MODES: WatchMode[] = ["auto", "every5", "every15", "manual"];

export const watchMode = settingStore("mailWatch", (stored) => MODES.find((mode) => mode === stored) ?? "auto");

/** Keeps the core's watchers in step with the mode and the network. Their failures show in the watch status. */
export function startMailWatch(): void {
  const hasAccounts = () => accountState.get().status === "loaded";
  const configure = () => {
    if (hasAccounts()) api.watchConfigure(watchMode.get()).catch(ignoreFailure);
  };
  let hadAccounts = false;
  accountState.subscribe(() => {
    // The core restarts its watchers by itself when an account changes.
    if (!hadAccounts) configure();
    hadAccounts = hasAccounts();
  });
  watchMode.subscribe(configure);
  window.addEventListener("online", () => {
    if (hasAccounts()) api.watchRestart().catch(ignoreFailure);
  });
}
