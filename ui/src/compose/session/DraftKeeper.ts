import {
  api,
  attachmentPayload,
  type DraftAttachmentRef,
  type DraftSaveKind,
  errorText,
  journalError,
} from "../../bridge";
import { draftDocument } from "./documents";
import { type ComposeStore, isUnsaved } from "./state";

const FAILURE_TEXTS: Record<DraftSaveKind, { journal: string; shown: string }> = {
  auto: { journal: "sauvegarde automatique", shown: "La sauvegarde automatique a échoué" },
  manual: { journal: "enregistrement", shown: "Le brouillon n’a pas été enregistré" },
};

/**
 * The window's draft on disk. Its operations run one after another, in the order asked: an explicit save prunes the
 * files that it does not list, and a save that outlived a deletion would bring the draft back. None of them rejects.
 */
export class DraftKeeper {
  readonly #store: ComposeStore;
  readonly #storedFiles: WeakMap<File, DraftAttachmentRef>;
  #queue: Promise<unknown> = Promise.resolve();

  constructor(store: ComposeStore) {
    this.#store = store;
    this.#storedFiles = new WeakMap(store.get().opening.storedFiles);
  }

  /** Whether it succeeded. */
  save(kind: DraftSaveKind): Promise<boolean> {
    return this.#enqueue(async () => {
      if (kind === "auto" && !isUnsaved(this.#store.get())) return true;
      try {
        await this.#write(kind);
        return true;
      } catch (error) {
        this.#reportFailure(kind, errorText(error));
        return false;
      }
    });
  }

  /** Goes back to the last explicit save, or to nothing. */
  discard(): Promise<void> {
    return this.#erase(api.draftDiscard, "effacement de la sauvegarde");
  }

  deleteAfterSend(): Promise<void> {
    return this.#erase(api.draftDelete, "effacement après envoi");
  }

  /** Resolves once everything asked so far is over. */
  settled(): Promise<unknown> {
    return this.#queue;
  }

  #enqueue<Outcome>(operation: () => Promise<Outcome>): Promise<Outcome> {
    const outcome = this.#queue.then(operation);
    this.#queue = outcome;
    return outcome;
  }

  async #write(kind: DraftSaveKind): Promise<void> {
    const saved = this.#store.get();
    this.#store.patch({ save: { phase: "saving" } });
    const attachments: DraftAttachmentRef[] = [];
    for (const file of saved.message.files) attachments.push(await this.#storeFile(saved.opening.draftId, file));
    const { savedAt } = await api.draftSave(draftDocument(saved, attachments), kind);
    this.#store.patch({
      onDisk: true,
      save: { phase: "saved", at: savedAt, automatic: kind === "auto" },
      saveError: undefined,
      savedRevision: saved.revision,
      manualRevision: kind === "manual" ? saved.revision : saved.manualRevision,
    });
  }

  async #storeFile(draftId: string, file: File): Promise<DraftAttachmentRef> {
    const stored =
      this.#storedFiles.get(file) ?? (await api.draftAttachmentPut(draftId, await attachmentPayload(file)));
    this.#storedFiles.set(file, stored);
    return stored;
  }

  #reportFailure(kind: DraftSaveKind, reason: string): void {
    const { journal, shown } = FAILURE_TEXTS[kind];
    journalError("brouillon", `${journal} impossible : ${reason}`);
    const saveError = `${shown} : ${reason} Votre message reste dans cette fenêtre.`;
    this.#store.patch({ save: { phase: "idle" }, saveError });
  }

  #erase(erase: (draftId: string) => Promise<unknown>, context: string): Promise<void> {
    return this.#enqueue(async () => {
      const { onDisk, opening } = this.#store.get();
      if (!onDisk) return;
      await erase(opening.draftId).catch((error) => journalError("brouillon", `${context} : ${errorText(error)}`));
      this.#store.patch({ onDisk: false });
    });
  }
}
