import { type AccountConfig, api, type DavSnapshot, errorText, ignoreFailure } from "../bridge";
import { createStore } from "../kit";
import { accountState, currentAccounts } from "./accounts";

export type DavKind = "calendar" | "contact" | "both";

/** The period on show, as ISO texts. */
export interface Period {
  start: string;
  end: string;
}

/** How often a view asks the servers again while it is shown. */
export const DAV_REFRESH_INTERVAL_MS = 300_000;

/** The last snapshot of each account, by account id. */
export const davSnapshots = createStore<ReadonlyMap<string, DavSnapshot>>(new Map());
export const davErrors = createStore<string[]>([]);
export const davRefreshesRunning = createStore(0);

// Refreshes overlap and are answered in any order. Each has a number, and what a later one has shown stays.
let lastRequest = 0;
let requestOfErrors = 0;
const requestShown = new Map<string, number>();
let calendarPeriod: Period | null = null;

function showSnapshot(request: number, accountId: string, snapshot: DavSnapshot): void {
  if (request < (requestShown.get(accountId) ?? 0)) return;
  requestShown.set(accountId, request);
  davSnapshots.update((snapshots) => new Map(snapshots).set(accountId, snapshot));
}

function showErrors(request: number, errors: string[]): void {
  if (request < requestOfErrors) return;
  requestOfErrors = request;
  davErrors.set(errors);
}

function dropRemovedAccounts(): void {
  const ids = new Set(currentAccounts().map(({ id }) => id));
  const kept = [...davSnapshots.get()].filter(([id]) => ids.has(id));
  if (kept.length < davSnapshots.get().size) davSnapshots.set(new Map(kept));
}

function isConcerned({ caldav, carddav }: AccountConfig, kind: DavKind): boolean {
  return (caldav.enabled && kind !== "contact") || (carddav.enabled && kind !== "calendar");
}

function errorLine(accountId: string, text: string): string {
  return `${currentAccounts().find(({ id }) => id === accountId)?.displayName ?? "Compte"} : ${text}`;
}

/** Shows the cached calendars and contacts for a period (ISO texts), then the server's. Failures become error lines. */
export async function refreshDav(kind: DavKind, start: string, end: string): Promise<void> {
  if (accountState.get().status !== "loaded") return;
  if (kind !== "contact") calendarPeriod = { start, end };
  const request = ++lastRequest;
  const accounts = currentAccounts().filter((account) => isConcerned(account, kind));
  dropRemovedAccounts();

  const showCached = async ({ id }: AccountConfig) => {
    const cached = await api.davCached(id, start, end).catch(ignoreFailure);
    if (cached && cached.calendars.length + cached.addressBooks.length > 0) showSnapshot(request, id, cached);
  };
  const synchronise = async ({ id }: AccountConfig) => {
    try {
      const snapshot = await api.davSync(id, start, end, kind !== "contact", kind !== "calendar");
      showSnapshot(request, id, snapshot);
      return snapshot.errors.map((text) => errorLine(id, text));
    } catch (error) {
      return [errorLine(id, errorText(error))];
    }
  };

  if (accounts.length === 0) return showErrors(request, []);
  davRefreshesRunning.update((count) => count + 1);
  await Promise.all(accounts.map(showCached));
  showErrors(request, (await Promise.all(accounts.map(synchronise))).flat());
  davRefreshesRunning.update((count) => count - 1);
}

/** Refreshes the period last asked for, which may have changed while a write was running. */
export async function refreshCalendars(): Promise<void> {
  if (calendarPeriod) await refreshDav("calendar", calendarPeriod.start, calendarPeriod.end);
}
