export { Key } from "selenium-webdriver";
export { App, type AppOptions, withApp } from "./app";
export type { Attachment, Mail } from "./mail";
export { type Delivery, folderPath } from "./mailbox";
export { button, field, Page, type Query, text } from "./page";
export { Trap } from "./trap";
export { waitFor } from "./waiting";
export { ACCOUNT_ID, World } from "./world";
