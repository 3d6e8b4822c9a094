import type {
  AccountConfig,
  ComposeMode,
  DraftAttachmentRef,
  DraftDocument,
  MessageView,
  OriginalMessage,
} from "../../bridge";
import { createStore, type Store } from "../../kit";
import { FIELDS, hasRecipients, type Recipients } from "../recipients/lines";
import { replaceSignature } from "./signature";

/** What the user writes. */
export interface Message {
  /** Empty until an account is chosen. */
  accountId: string;
  recipients: Recipients;
  subject: string;
  body: string;
  quoted: string;
  /** The signature last put into the body, whether or not it is still there. */
  signatureText: string;
  files: File[];
  includeOriginalFiles: boolean;
}

/** What a window starts from. It never changes. */
export interface Opening {
  mode: ComposeMode;
  draftId: string;
  /** Always with its account, which the sending account may cease to be. */
  original?: OriginalMessage & { accountId: string };
  restored?: DraftDocument;
  /** Restored from an automatic save. */
  recovered: boolean;
  message: Message;
  /** The files that the draft holds on disk already. */
  storedFiles: ReadonlyMap<File, DraftAttachmentRef>;
}

export type AccountsState =
  { status: "loading" } | { status: "loaded"; list: AccountConfig[] } | { status: "error"; message: string };

export type SendState =
  | { phase: "editing"; error?: string; uncertain?: boolean }
  | { phase: "sending" }
  | { phase: "sent"; detail: string; copyFailed: boolean };

export type SaveState = { phase: "idle" } | { phase: "saving" } | { phase: "saved"; at: string; automatic: boolean };

export interface ComposeState {
  opening: Opening;
  message: Message;
  accounts: AccountsState;
  /** The message answered or forwarded, once read. */
  source?: MessageView;

  /** Grows with each change that the user makes. */
  revision: number;
  manualRevision: number;
  savedRevision: number;
  onDisk: boolean;
  save: SaveState;
  saveError?: string;

  send: SendState;
  sendId: string;
  /** An earlier attempt may have been delivered. Only the user's confirmation lifts this. */
  mayHaveLeft: boolean;
  asksToResend: boolean;

  closing: "no" | "asking" | "saving" | "leaving";
  closeError?: string;
}

function initialState(opening: Opening): ComposeState {
  const revision = opening.recovered ? 1 : 0;
  return {
    opening,
    message: opening.message,
    accounts: { status: "loading" },
    revision,
    manualRevision: 0,
    savedRevision: revision,
    onDisk: opening.restored !== undefined,
    save: { phase: "idle" },
    send: { phase: "editing" },
    sendId: crypto.randomUUID(),
    mayHaveLeft: false,
    asksToResend: false,
    closing: "no",
  };
}

export interface ComposeStore extends Store<ComposeState> {
  patch: (fields: Partial<ComposeState>) => void;
}

export function createComposeStore(opening: Opening): ComposeStore {
  const store = createStore(initialState(opening));
  return { ...store, patch: (fields) => store.set({ ...store.get(), ...fields }) };
}

export function accountList({ accounts }: ComposeState): AccountConfig[] {
  return accounts.status === "loaded" ? accounts.list : [];
}

export function sendingAccount(state: ComposeState): AccountConfig | undefined {
  return accountList(state).find((account) => account.id === state.message.accountId);
}

export function isEditing(state: ComposeState): boolean {
  return state.send.phase === "editing";
}

export function isUnsaved(state: ComposeState): boolean {
  return state.revision !== state.manualRevision;
}

/** Whether there is anything to lose. A signature alone is nothing. */
export function hasContent({ opening, message }: ComposeState): boolean {
  const lines = FIELDS.map((field) => message.recipients[field]);
  const texts = [
    message.subject,
    replaceSignature(message.body, message.signatureText, ""),
    ...lines.map((line) => line.typed),
  ];
  return (
    opening.mode !== "new" ||
    opening.restored !== undefined ||
    lines.some(hasRecipients) ||
    message.files.length > 0 ||
    texts.some((text) => text.trim())
  );
}
