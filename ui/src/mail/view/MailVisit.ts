import { createStore, notify } from "../../kit";
import type { MessageRow } from "../../records";
import { mailSource, replyTo } from "../mailSource";
import type { ReplyMode } from "../replyPrefill";
import type { ActionState } from "../source/actionState";
import type { MessagePatch } from "../source/updateMessages";
import { MailBrowser } from "./MailBrowser";
import type { MailDialog, MailMenu } from "./overlays";

/** One visit of the messages view: its browser, what is open over it, and the commands that buttons, menus and keys share. */
export class MailVisit {
  readonly browser: MailBrowser;
  readonly menu = createStore<MailMenu | null>(null);
  readonly dialog = createStore<MailDialog | null>(null);

  constructor(openedId: number | null) {
    this.browser = new MailBrowser(mailSource, openedId);
  }

  /** The message that is selected alone. */
  get single(): MessageRow | undefined {
    const { selected } = this.browser;
    return selected.size === 1 ? mailSource.rows(selected)[0] : undefined;
  }

  reply(mode: ReplyMode): void {
    if (this.single) replyTo(this.single, mode);
  }

  mark(patch: MessagePatch): void {
    void mailSource.update(this.browser.selected, patch);
  }

  /** Gives the whole selection the opposite of what its first message has. */
  toggle(field: "unread" | "favorite"): void {
    const [first] = mailSource.rows(this.browser.selected);
    if (first) this.mark({ [field]: !first[field] });
  }

  /** Does it to the selection, or says why that cannot be done. */
  act(action: Exclude<keyof ActionState, "flags">): void {
    const ids = this.browser.selected;
    const availability = mailSource.actionState(ids)[action];
    if (!availability.enabled) notify(availability.reason);
    else if (action === "trash" || action === "move") this.dialog.set({ kind: action, ids });
    else this.browser.move(ids, action);
  }
}
