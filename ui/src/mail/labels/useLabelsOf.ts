import { useMemo } from "react";
import { useStore } from "../../kit";
import { labelsOf, labelStore, type MessageLabel, type MessageRow } from "../../records";

/** Gives the labels of any row: the very same list until the row or the user's labels change. */
export function useLabelsOf(): (row: MessageRow) => readonly MessageLabel[] {
  const state = useStore(labelStore);
  return useMemo(() => {
    const known = new WeakMap<MessageRow, MessageLabel[]>();
    return (row) => {
      if (!known.has(row)) known.set(row, labelsOf(row, state));
      return known.get(row) ?? [];
    };
  }, [state]);
}
