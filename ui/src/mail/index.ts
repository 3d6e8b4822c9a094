// The messages view, and what other views reuse of it: the mail state, a row's content, the reader and its dialog.
export { folderOptions, withParents } from "./folders/folderTree";
export { MessageLines } from "./list/MessageLines";
export { mailSource, replyTo, startMail, useUnreadInInboxes } from "./mailSource";
export { MessageReader } from "./reader/MessageReader";
export { REPLY_ACTIONS } from "./reader/replyActions";
export { BOX_LABELS } from "./scopes";
export { TrashDialog } from "./TrashDialog";
export { MailView } from "./view/MailView";
