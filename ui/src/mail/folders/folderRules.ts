import type { FolderRow } from "../../records";

export function isSystemFolder(folder: FolderRow): boolean {
  return folder.system;
}

export function canHoldSubfolders(folder: FolderRow): boolean {
  return !isSystemFolder(folder) || folder.role === "inbox" || folder.role === "archive";
}
