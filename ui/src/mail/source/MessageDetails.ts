import { type AttachmentRow, attachmentRow, type MessageAddress, type MessageRow, wording } from "../../records";
import type { MailContext } from "./mailContext";

const MAX_CACHED_DETAILS = 30;

export interface MessageDetail {
  readonly html: string | undefined;
  readonly text: string | undefined;
  readonly replyTo: readonly string[];
  readonly attachments: readonly AttachmentRow[];
  readonly blockedRemoteImages: number;
  readonly remoteImagesLoaded: number;
  /** Whether `html` holds only the start of the message. */
  readonly truncated: boolean;
}

/** Fetches the content of messages, and keeps the last few so that going back to one costs nothing. */
export class MessageDetails {
  /** In the order of insertion. */
  private readonly cache = new Map<string, MessageDetail>();

  constructor(private readonly context: MailContext) {}

  async load(message: MessageRow, images = false): Promise<MessageDetail> {
    const key = `${message.id}:${images ? "images" : "safe"}`;
    const cached = this.cache.get(`${message.id}:images`) ?? this.cache.get(key);
    if (cached) return cached;

    const { accountId, path, uid } = this.addressOf(message);
    const view = await this.context.api.message(accountId, path, uid, images);
    const detail = {
      html: view.html ?? undefined,
      text: view.text ?? undefined,
      replyTo: view.replyTo,
      attachments: view.attachments.map(attachmentRow),
      blockedRemoteImages: view.blockedRemoteImages,
      remoteImagesLoaded: view.remoteImagesLoaded,
      truncated: view.truncated,
    };
    // When no image came, the user must be able to try again.
    if (!images || detail.remoteImagesLoaded > 0) this.remember(key, detail);
    return detail;
  }

  /** Saves and opens an attachment; resolves to what to tell the user. */
  async openAttachment(message: MessageRow, { index }: AttachmentRow): Promise<string> {
    const { accountId, path, uid } = this.addressOf(message);
    const { fileName, opened } = await this.context.api.openAttachment(accountId, path, uid, index);
    return opened
      ? `« ${fileName} » enregistré dans Téléchargements et ouvert.`
      : `« ${fileName} » enregistré dans Téléchargements (${wording.revealedInFileManager}).`;
  }

  private addressOf(message: MessageRow): MessageAddress {
    const address = this.context.store.registry.addressOf(message.id);
    if (!address) throw { code: "not_found", message: "Message introuvable." };
    return address;
  }

  private remember(key: string, detail: MessageDetail): void {
    this.cache.set(key, detail);
    const [oldest] = this.cache.keys();
    if (oldest && this.cache.size > MAX_CACHED_DETAILS) this.cache.delete(oldest);
  }
}
