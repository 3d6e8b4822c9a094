// The contacts view, and what the dashboard reuses of it.
import { lazyComponent } from "../kit";

export { ContactValues } from "./ContactValues";
export { groupMailing, NO_VALID_ADDRESS, writeTo, writeToContacts } from "./writing";
export const ContactsView = lazyComponent(() => import("./ContactsView").then((module) => module.ContactsView));
