import type { FolderRow } from "../../records";

export interface TreeLine {
  folder: FolderRow;
  /** It is offered; the others only show where it lies. */
  offered: boolean;
}

/**
 * The folders that are offered, each under the folders above it, in the core's order, where each folder comes right
 * after its parent. A parent that is not offered itself is shown all the same: without it, a public Trash would be
 * drawn as a subfolder of the user's own folder before it.
 */
export function withParents(folders: readonly FolderRow[], offers: (folder: FolderRow) => boolean): TreeLine[] {
  const lines: TreeLine[] = [];
  const parents: FolderRow[] = [];
  let drawn = 0;
  for (const folder of folders) {
    parents.length = Math.min(parents.length, folder.depth);
    drawn = Math.min(drawn, parents.length);
    if (offers(folder)) {
      lines.push(...parents.slice(drawn).map((parent) => ({ folder: parent, offered: false })));
      lines.push({ folder, offered: true });
      drawn = parents.length + 1;
    }
    parents.push(folder);
  }
  return lines;
}
