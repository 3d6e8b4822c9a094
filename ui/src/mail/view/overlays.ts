import type { FolderRow } from "../../records";

export interface Point {
  x: number;
  y: number;
}

export type MailMenu = (Point & { kind: "message" }) | (Point & { kind: "folder"; folder: FolderRow });

export type MailDialog =
  | { kind: "trash" | "move" | "labelPicker"; ids: ReadonlySet<number> }
  | { kind: "createFolder"; accountId: string; parent: FolderRow | null }
  | { kind: "renameFolder" | "deleteFolder" | "folderColour"; folder: FolderRow }
  | { kind: "history"; folders: readonly FolderRow[] }
  | { kind: "labelManager" };
