import type { Option } from "../../kit";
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

/** Two non-breaking spaces for each level, which a list's options keep as they are. */
const INDENT = "\u00a0\u00a0";
/** The value of an option that only shows a place. No mailbox name holds this character, which IMAP cannot carry. */
const PLACE_ONLY = "\u0000";

/**
 * The lines as the options of a list, each indented by its level: the folders that are offered by `value`, and those
 * above them, which cannot be chosen, by their id. So the user's own Trash and a public one read apart in every list
 * that offers a folder.
 */
export function folderOptions(
  lines: readonly TreeLine[],
  value: (folder: FolderRow) => string,
  label: (line: TreeLine) => string = ({ folder }) => folder.label,
): Option<string>[] {
  return lines.map((line) => ({
    value: line.offered ? value(line.folder) : PLACE_ONLY + line.folder.id,
    label: INDENT.repeat(line.folder.depth) + label(line),
    disabled: !line.offered,
  }));
}
