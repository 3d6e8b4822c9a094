import { errorCode, errorText } from "../../bridge";
import { type MessageRow, sameKeyword, setLocalLabel, withKeyword } from "../../records";
import { labelStorage } from "./actionState";
import type { MailContext } from "./mailContext";
import type { FolderBatch } from "./MailStore";

async function storeKeyword({ api, store, notify }: MailContext, batch: FolderBatch, keyword: string, add: boolean) {
  const setTo = (present: boolean) => (row: MessageRow) => ({
    ...row,
    keywords: withKeyword(row.keywords, keyword, present),
  });
  try {
    const command = () => api.setKeyword(batch.accountId, batch.path, batch.uids, keyword, add);
    await store.changeWhile(batch, setTo(add), command);
  } catch (error) {
    store.change(batch, setTo(!add));
    if (errorCode(error) !== "keywords_unsupported") return notify(errorText(error), "error");

    const access = store.state.access.get(batch.folderId);
    if (access) store.setAccess(batch.folderId, { ...access, customKeywords: false });
    setLocalLabel(batch.rows, keyword, add);
    notify("Ce serveur n’enregistre pas les étiquettes : elles sont gardées sur cet ordinateur seulement.");
  }
}

/** Adds or removes a label: on the server where the folder keeps keywords, else on this computer. */
export async function setLabel(context: MailContext, ids: Iterable<number>, keyword: string, add: boolean) {
  const { store } = context;
  const rows = store.rows(ids);
  const isLocal = (row: MessageRow) => labelStorage(store.state, row) === "local";
  // A label may have been kept here before its folder accepted keywords.
  setLocalLabel(add ? rows.filter(isLocal) : rows, keyword, add);

  const hasKeyword = (row: MessageRow) => row.keywords.some((other) => sameKeyword(other, keyword));
  const differing = rows.filter((row) => !isLocal(row) && hasKeyword(row) !== add);
  await Promise.all(store.batches(differing).map((batch) => storeKeyword(context, batch, keyword, add)));
}
