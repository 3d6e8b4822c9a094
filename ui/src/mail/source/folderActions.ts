import type { FolderChangeResult } from "../../bridge";
import { folderIdOf, type FolderRow } from "../../records";
import type { AccountLoader } from "./AccountLoader";
import type { MailContext } from "./mailContext";

/** Changes to an account's folders. Failures are the caller's to show. */
export function folderActions({ api, notify }: MailContext, accounts: AccountLoader) {
  /** Adopts the new folder list; gives the id of the folder created or renamed. */
  function adopt(accountId: string, { folders, path, warning }: FolderChangeResult): string {
    accounts.setFolders(accountId, folders);
    // It asks the user to act: kept in sight as a failure is.
    if (warning) notify(warning, "error");
    return folderIdOf(accountId, path ?? "");
  }

  return {
    details: ({ accountId, path }: FolderRow) => api.folderDetails(accountId, path),
    create: async (accountId: string, parent: FolderRow | null, name: string) =>
      adopt(accountId, await api.folderCreate(accountId, parent?.path ?? null, name)),
    rename: async ({ accountId, path }: FolderRow, name: string) =>
      adopt(accountId, await api.folderRename(accountId, path, name)),
    remove: async ({ accountId, path }: FolderRow, confirmedMessages: number) =>
      void adopt(accountId, await api.folderDelete(accountId, path, confirmedMessages)),
  };
}
