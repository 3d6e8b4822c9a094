import { Archive, Folder, Inbox, type LucideIcon, OctagonAlert, PenLine, Send, Trash } from "lucide-react";
import type { FolderRowRole } from "../../records";

export const FOLDER_ICONS: Record<FolderRowRole, LucideIcon> = {
  inbox: Inbox,
  drafts: PenLine,
  sent: Send,
  archive: Archive,
  junk: OctagonAlert,
  trash: Trash,
  custom: Folder,
};
