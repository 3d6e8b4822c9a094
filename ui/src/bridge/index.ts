// The one way from a view to the core, to the other windows and to the stored preferences.
export { api } from "./api";
export { attachmentFile, attachmentPayload } from "./attachments";
export { engineStatusText, journalError, journalInfo, setWindowChrome } from "./commands";
export type * from "./core/accounts";
export type * from "./core/compose";
export type * from "./core/dav";
export type * from "./core/mail";
export type * from "./core/rules";
export { errorCode, errorText, ignoreFailure } from "./errors";
export { announce, subscribe } from "./events";
export { isNativeHost, loadAsset, platform } from "./host";
export { onSettingChanged, readSetting, writeSetting } from "./preferences";
export { type ComposePrefill, decodePrefill } from "./prefill";
export { closeCurrentWindow, focusCurrentWindow, onCloseRequest, openComposeWindow } from "./windows";
