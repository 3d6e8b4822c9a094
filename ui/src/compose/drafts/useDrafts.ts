import { useCallback, useEffect, useRef, useState } from "react";
import { api, type DraftSummary, errorText, isNativeHost, subscribe } from "../../bridge";

export interface Drafts {
  list: DraftSummary[];
  error?: string;
  remove: (draftId: string) => Promise<void>;
}

/** The stored drafts that no window is editing, kept up to date. */
export function useDrafts(): Drafts {
  const [list, setList] = useState<DraftSummary[]>([]);
  const [listError, setListError] = useState<string>();
  const [deleteError, setDeleteError] = useState<string>();
  const latestRequest = useRef(0);

  const reload = useCallback(async () => {
    // Answers may overtake each other.
    const request = ++latestRequest.current;
    try {
      const drafts = await api.draftsList();
      if (request !== latestRequest.current) return;
      setList(drafts);
      setListError(undefined);
    } catch (error) {
      if (request === latestRequest.current) setListError(errorText(error));
    }
  }, []);

  useEffect(() => {
    if (isNativeHost()) void reload();
    return subscribe("drafts-changed", () => void reload());
  }, [reload]);

  const remove = async (draftId: string) => {
    setDeleteError(await api.draftDelete(draftId).then(() => undefined, errorText));
    await reload();
  };
  return { list, error: listError ?? (list.length > 0 ? deleteError : undefined), remove };
}
