// What the views of the main window share.
export * from "./accounts";
export * from "./davData";
export { DAV_REFRESH_INTERVAL_MS, type DavKind, type Period, refreshDav } from "./davRefresh";
export * from "./davWrites";
export * from "./mailWatch";
export * from "./navigation";
export * from "./unsaved";
