import type { FolderRole } from "../../bridge";
import type { AttachmentRow, FolderRow, HistoryPeriod, MailScope, MessageRow } from "../../records";
import { AccountLoader } from "./AccountLoader";
import { actionState, isReadOnly, labelStorage, type Location } from "./actionState";
import { folderActions } from "./folderActions";
import { FolderLoader } from "./FolderLoader";
import { HistoryDownload } from "./HistoryDownload";
import type { MailApi, MailContext } from "./mailContext";
import type { MailAccount } from "./mailState";
import { MailStore } from "./MailStore";
import { MessageDetails } from "./MessageDetails";
import { type MoveDestination, moveMessages } from "./moveMessages";
import { setLabel } from "./setLabel";
import { type MessagePatch, updateMessages } from "./updateMessages";

export type MailSource = ReturnType<typeof createMailSource>;

/**
 * The mail of all accounts and everything that can be done with it. Actions show in `state` at once and are undone,
 * with a toast, when the server refuses. Only `folderActions`, `loadDetail` and `openAttachment` can reject.
 */
export function createMailSource(api: MailApi, notify: MailContext["notify"]) {
  const store = new MailStore();
  const context = { api, store, notify };
  const folders = new FolderLoader(context);
  const accounts = new AccountLoader(context, folders);
  const details = new MessageDetails(context);
  const history = new HistoryDownload(context);

  return {
    state: store.published,
    row: (id: number) => store.row(id),
    rows: (ids: Iterable<number>) => store.rows(ids),

    setAccounts: (list: readonly MailAccount[]) => accounts.setAccounts(list),
    load: (scope: MailScope, force = false) => accounts.load(scope, force),
    reload: (accountId: string) => accounts.reload(accountId),
    refreshLoaded: (accountId?: string) => folders.refreshLoaded(accountId),
    refreshRole: (accountId: string, role: FolderRole) => folders.refreshRole(accountId, role),
    loadMore: (folderId: string) => folders.loadMore(folderId),

    isReadOnly: (message: MessageRow) => isReadOnly(store.state, message),
    actionState: (ids: Iterable<number>) => actionState(store.state, store.rows(ids)),
    labelStorage: (message: Location) => labelStorage(store.state, message),
    update: (ids: Iterable<number>, patch: MessagePatch) => updateMessages(context, ids, patch),
    setLabel: (ids: Iterable<number>, keyword: string, add: boolean) => setLabel(context, ids, keyword, add),
    moveTo: (ids: Iterable<number>, destination: MoveDestination) =>
      moveMessages(context, folders, (accountId) => accounts.reload(accountId), ids, destination),
    folderActions: folderActions(context, accounts),

    loadDetail: (message: MessageRow, images = false) => details.load(message, images),
    openAttachment: (message: MessageRow, attachment: AttachmentRow) => details.openAttachment(message, attachment),

    startHistory: (targets: readonly FolderRow[], period: HistoryPeriod) => history.start(targets, period),
    cancelHistory: () => history.cancel(),
    dismissHistory: () => history.dismiss(),
  };
}
