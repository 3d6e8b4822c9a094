import { playSound } from "../../appearance";
import {
  announce,
  api,
  attachmentPayload,
  errorCode,
  errorText,
  isNativeHost,
  type RecipientField,
  type SendOutcome,
} from "../../bridge";
import { notify } from "../../kit";
import { createDirectory } from "../recipients/directory";
import { commit, FIELDS, type RecipientLine } from "../recipients/lines";
import { startAutosave } from "./autosave";
import { outgoingMessage } from "./documents";
import { DraftKeeper } from "./DraftKeeper";
import { adoptAccounts, adoptSource, chooseAccount, edit, editLine } from "./editing";
import { sendProblem } from "./sendChecks";
import {
  type ComposeState,
  type ComposeStore,
  createComposeStore,
  isEditing,
  type Message,
  type Opening,
} from "./state";
import { WindowCloser } from "./WindowCloser";

const CLOSE_AFTER_SEND_MS = 1800;

/** One message being written, from its opening to its sending: everything that its window does but draw. */
export class Composition {
  readonly store: ComposeStore;
  readonly directory = createDirectory();
  readonly closer: WindowCloser;
  readonly #draft: DraftKeeper;

  constructor(opening: Opening) {
    this.store = createComposeStore(opening);
    this.#draft = new DraftKeeper(this.store);
    this.closer = new WindowCloser(this.store, this.#draft);
    if (isNativeHost()) startAutosave(this.store, () => this.#draft.save("auto"));
  }

  /** Reads the accounts, then their contacts and the message answered. Failures end up in the state. */
  async load(): Promise<void> {
    try {
      const accounts = isNativeHost() ? await api.accounts() : [];
      this.store.update((state) => adoptAccounts(state, accounts));
      if (accounts.length > 0) await Promise.all([this.#loadSource(), this.directory.load(accounts)]);
    } catch (error) {
      this.store.patch({ accounts: { status: "error", message: errorText(error) } });
    }
  }

  edit(fields: Partial<Message>): void {
    this.store.update((state) => edit(state, fields));
  }

  editLine(field: RecipientField, change: (line: RecipientLine) => RecipientLine): void {
    this.store.update((state) => editLine(state, field, change));
  }

  chooseAccount(accountId: string): void {
    this.store.update((state) => chooseAccount(state, accountId));
  }

  attach(files: readonly File[]): void {
    if (files.length > 0) this.edit({ files: [...this.store.get().message.files, ...files] });
  }

  /** The explicit save. Whether it succeeded. */
  async save(): Promise<boolean> {
    if (!this.#isOpenForWork() || !(await this.#draft.save("manual"))) return false;
    playSound("05_draft_saved");
    notify("Brouillon enregistré.");
    return true;
  }

  /** After an attempt that may have been delivered, this only asks; `resendConfirmed` is the user's answer. */
  async send({ resendConfirmed = false } = {}): Promise<void> {
    if (!this.#isOpenForWork()) return;
    for (const field of FIELDS) this.editLine(field, (line) => commit(line));

    const error = sendProblem(this.store.get());
    if (error) return this.store.patch({ send: { phase: "editing", error } });
    if (this.store.get().mayHaveLeft) {
      if (!resendConfirmed) return this.store.patch({ asksToResend: true });
      this.store.patch({ sendId: crypto.randomUUID(), mayHaveLeft: false });
    }

    this.store.patch({ send: { phase: "sending" }, asksToResend: false });
    await this.#submit(this.store.get()).then(
      (outcome) => this.#finishSend(outcome),
      (failure) => this.#reportSendFailure(failure),
    );
  }

  declineResend(): void {
    this.store.patch({ asksToResend: false });
  }

  #isOpenForWork(): boolean {
    return isEditing(this.store.get()) && this.store.get().closing !== "leaving";
  }

  async #loadSource(): Promise<void> {
    const { original, restored, mode } = this.store.get().opening;
    if (!original) return;
    try {
      const source = await api.message(original.accountId, original.folder, original.uid);
      this.store.update((state) => adoptSource(state, source));
    } catch (error) {
      // A resumed reply has its quotation and references already; and a send under way must stay so.
      if ((restored && mode !== "forward") || !isEditing(this.store.get())) return;
      this.store.patch({ send: { phase: "editing", error: `Message d’origine illisible : ${errorText(error)}` } });
    }
  }

  async #submit(state: ComposeState): Promise<SendOutcome> {
    const attachments = await Promise.all(state.message.files.map(attachmentPayload));
    return api.send(state.message.accountId, outgoingMessage(state, attachments));
  }

  async #finishSend({ copy }: SendOutcome): Promise<void> {
    const copyFailed = copy.status === "failed";
    playSound("02_send_success");
    if (copy.status === "saved") announce("message-sent", this.store.get().message.accountId);
    this.store.patch({ send: { phase: "sent", detail: `Message envoyé. ${copy.detail}`, copyFailed } });
    await this.#draft.deleteAfterSend();
    if (!copyFailed) setTimeout(() => void this.closer.close(), CLOSE_AFTER_SEND_MS);
  }

  #reportSendFailure(failure: unknown): void {
    const uncertain = errorCode(failure) === "send_uncertain";
    if (!uncertain) playSound("03_send_failed");
    this.store.patch({ send: { phase: "editing", error: errorText(failure), uncertain }, mayHaveLeft: uncertain });
  }
}
