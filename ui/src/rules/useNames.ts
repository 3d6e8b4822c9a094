import { useStore } from "../kit";
import { mailSource } from "../mail";
import { type FolderRow, readableMailboxName } from "../records";
import { useAccounts } from "../state";
import type { Names } from "./ruleSentence";

export function useFolders(): readonly FolderRow[] {
  return useStore(mailSource.state, ({ folders }) => folders);
}

export function useNames(): Names {
  const accounts = useAccounts();
  const folders = useFolders();
  return {
    account: (id) => accounts.find((account) => account.id === id)?.displayName ?? id,
    folder: (path) => folders.find((folder) => folder.path === path)?.label ?? readableMailboxName(path),
  };
}
