import { lazyComponent } from "../kit";

export { DraftsNotice } from "./drafts/DraftsNotice";
export { groupRecipient } from "./recipients/groups";
export const ComposeRoot = lazyComponent(() => import("./window/ComposeRoot").then((module) => module.ComposeRoot));
