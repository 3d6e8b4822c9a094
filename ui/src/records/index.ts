// What the views work on in place of the core's records, and the texts and list rules that they share.
export * from "./address";
export * from "./agendaEvent";
export * from "./attachmentRow";
export * from "./avatars";
export * from "./boxes";
export * from "./contacts";
export * from "./dates";
export * from "./folderRow";
export * from "./labels";
export * from "./labelStore";
export * from "./listSelection";
export * from "./MessageIdRegistry";
export * from "./messageRow";
export * from "./plural";
export * from "./searchText";
export * from "./sizeText";
export * from "./wording";
