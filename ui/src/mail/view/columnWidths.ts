import { clamp, settingStore } from "../../kit";

const COLUMNS = {
  folders: { initial: 236, min: 180, max: 340 },
  list: { initial: 400, min: 300, max: 620 },
};

type Column = keyof typeof COLUMNS;

function validWidth(column: Column, width: unknown): number {
  const { initial, min, max } = COLUMNS[column];
  return typeof width === "number" ? clamp(width, min, max) : initial;
}

/** In pixels at the normal display level. */
export const columnWidths = settingStore("mailColumns", (stored) => {
  const { folders, list } = (stored ?? {}) as Record<Column, unknown>;
  return { folders: validWidth("folders", folders), list: validWidth("list", list) };
});

export function resizeColumn(column: Column, distance: number): void {
  columnWidths.update((widths) => ({ ...widths, [column]: validWidth(column, widths[column] + distance) }));
}
