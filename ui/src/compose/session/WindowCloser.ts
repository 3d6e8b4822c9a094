import { api, closeCurrentWindow, errorText, focusCurrentWindow, ignoreFailure, journalError } from "../../bridge";
import type { DraftKeeper } from "./DraftKeeper";
import { type ComposeStore, hasContent, isUnsaved } from "./state";

/** Decides what a request to close the window leads to. */
export class WindowCloser {
  readonly #store: ComposeStore;
  readonly #draft: DraftKeeper;

  constructor(store: ComposeStore, draft: DraftKeeper) {
    this.#store = store;
    this.#draft = draft;
  }

  async request(): Promise<void> {
    const state = this.#store.get();
    if (state.closing === "saving" || state.closing === "leaving") return;
    if (state.send.phase === "sending") return this.stay();
    if (state.send.phase === "sent" || !isUnsaved(state)) return this.close();
    if (!hasContent(state)) return this.discardAndClose();
    this.#store.patch({ closing: "asking" });
    await focusCurrentWindow().catch(ignoreFailure);
  }

  /** Also calls off an exit of the application that was waiting for this window. */
  stay(): void {
    this.#store.patch({ closing: "no" });
    api.quitCancel().catch(ignoreFailure);
  }

  async saveAndClose(save: () => Promise<boolean>): Promise<void> {
    this.#store.patch({ closing: "saving" });
    if (await save()) await this.close();
    else this.stay();
  }

  discardAndClose(): Promise<void> {
    void this.#draft.discard();
    return this.close();
  }

  async close(): Promise<void> {
    this.#store.patch({ closing: "leaving" });
    // The draft of a sent message must be gone first, or it would be offered for sending again.
    await this.#draft.settled();
    try {
      await closeCurrentWindow();
    } catch (error) {
      journalError("fenêtre", errorText(error));
      this.#store.patch({ closing: "no", closeError: `La fenêtre n’a pas pu être fermée : ${errorText(error)}` });
    }
  }
}
