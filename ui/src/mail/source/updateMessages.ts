import { errorText, type MailFlag } from "../../bridge";
import type { MessageRow } from "../../records";
import { isReadOnly, locationsOf, readOnlyReason } from "./actionState";
import type { MailContext } from "./mailContext";
import type { FolderBatch } from "./MailStore";

/** `importance: undefined` removes the importance; without the key it stays as it is. */
export type MessagePatch = Partial<Pick<MessageRow, "unread" | "favorite" | "importance">>;

interface FlagField {
  flag: MailFlag;
  isSet: (fields: MessagePatch) => boolean;
  fields: (set: boolean) => MessagePatch;
}

const FLAG_FIELDS: Record<keyof MessagePatch, FlagField> = {
  unread: { flag: "seen", isSet: ({ unread }) => !unread, fields: (set) => ({ unread: !set }) },
  favorite: { flag: "flagged", isSet: ({ favorite }) => !!favorite, fields: (set) => ({ favorite: set }) },
  importance: {
    flag: "important",
    isSet: ({ importance }) => !!importance,
    fields: (set) => ({ importance: set ? "manual" : undefined }),
  },
};

async function storeFlag(context: MailContext, batch: FolderBatch, { flag, fields }: FlagField, value: boolean) {
  const { api, store, notify } = context;
  const setTo = (set: boolean) => (row: MessageRow) => ({ ...row, ...fields(set) });
  try {
    const command = () => api.setFlags(batch.accountId, batch.path, batch.uids, flag, value);
    await store.changeWhile(batch, setTo(value), command);
  } catch (error) {
    store.change(batch, setTo(!value));
    notify(errorText(error), "error");
  }
}

/** Marks messages at once, and takes back what the server then refuses. */
export async function updateMessages(context: MailContext, ids: Iterable<number>, patch: MessagePatch): Promise<void> {
  const { store, notify } = context;
  const rows = store.rows(ids);
  const refusal = readOnlyReason(store.state, locationsOf(rows));
  if (refusal) notify(refusal);
  const writable = refusal ? rows.filter((row) => !isReadOnly(store.state, row)) : rows;

  const fields = (Object.keys(patch) as (keyof MessagePatch)[]).map((name) => FLAG_FIELDS[name]);
  const calls = fields.flatMap((field) => {
    const value = field.isSet(patch);
    const differing = writable.filter((row) => field.isSet(row) !== value);
    return store.batches(differing).map((batch) => storeFlag(context, batch, field, value));
  });
  await Promise.all(calls);
}
