import type { FolderRow } from "../../records";

export function isSystemFolder(folder: FolderRow): boolean {
  return folder.system;
}

export function canHoldSubfolders(folder: FolderRow): boolean {
  if (folder.unlisted) return false;
  return !isSystemFolder(folder) || folder.role === "inbox" || folder.role === "archive";
}
