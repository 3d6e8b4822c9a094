import {
  Archive,
  CircleAlert,
  FolderInput,
  FolderSearch,
  ListFilter,
  Mail,
  MailOpen,
  OctagonAlert,
  Star,
  Tag,
  Trash,
} from "lucide-react";
import type { MenuItem } from "../../kit";
import { type MessageRow, plural } from "../../records";
import { createRuleFrom } from "../../state";
import { mailSource } from "../mailSource";
import { REPLY_ACTIONS } from "../reader/replyActions";
import { findFolder } from "../scopes";
import type { ActionState, Availability } from "../source/actionState";
import type { MailVisit } from "../view/MailVisit";

function when({ enabled, reason }: Availability) {
  return { disabled: !enabled, hint: reason };
}

function whenSingle(visit: MailVisit) {
  return visit.single ? {} : { disabled: true, hint: "Action possible sur un seul message à la fois." };
}

function replyItems(visit: MailVisit): MenuItem[] {
  return REPLY_ACTIONS.map(({ mode, ...item }) => ({
    ...item,
    ...whenSingle(visit),
    onSelect: () => visit.reply(mode),
  }));
}

function markItems(visit: MailVisit, rows: readonly MessageRow[], { flags }: ActionState): MenuItem[] {
  const anyUnread = rows.some((row) => row.unread);
  const allFavorite = rows.every((row) => row.favorite);
  const dropImportance = {
    label: "Retirer la mention « important »",
    icon: CircleAlert,
    ...when(flags),
    onSelect: () => visit.mark({ importance: undefined }),
  };
  return [
    {
      label: (anyUnread ? "Marquer comme lu" : "Marquer comme non lu") + plural(rows.length),
      icon: anyUnread ? MailOpen : Mail,
      shortcut: "U",
      ...when(flags),
      onSelect: () => visit.mark({ unread: !anyUnread }),
    },
    {
      label: allFavorite ? "Retirer des favoris" : "Ajouter aux favoris",
      icon: Star,
      shortcut: "S",
      ...when(flags),
      onSelect: () => visit.mark({ favorite: !allFavorite }),
    },
    ...(rows.some((row) => row.importance) ? [dropImportance] : []),
    {
      label: "Étiquettes…",
      icon: Tag,
      onSelect: () => visit.dialog.set({ kind: "labelPicker", ids: visit.browser.selected }),
    },
  ];
}

function moveItems(visit: MailVisit, actions: ActionState): MenuItem[] {
  const does = (action: Parameters<MailVisit["act"]>[0]) => ({
    ...when(actions[action]),
    onSelect: () => visit.act(action),
  });
  return [
    { label: "Archiver", icon: Archive, shortcut: "E", ...does("archive") },
    { label: "Déplacer vers…", icon: FolderInput, ...does("move") },
    { label: "Indésirable", icon: OctagonAlert, ...does("junk") },
    { label: "Supprimer", icon: Trash, shortcut: "⌫", danger: true, ...does("trash") },
  ];
}

function followUpItems(visit: MailVisit, message: MessageRow): MenuItem[] {
  const { accountId, sender, senderEmail } = message;
  const folder = findFolder(mailSource.state.get(), message.folderId);
  const showInFolder = {
    label: `Afficher dans « ${folder?.label ?? "son dossier"} »`,
    icon: FolderSearch,
    ...whenSingle(visit),
    onSelect: () => visit.browser.showInFolder(message),
  };
  return [
    ...(visit.browser.state.get().scope.kind === "unified" ? [showInFolder] : []),
    {
      label: "Créer une règle à partir de ce message",
      icon: ListFilter,
      ...whenSingle(visit),
      onSelect: () => createRuleFrom({ accountId, sender, senderEmail }),
    },
  ];
}

/** The context menu of the selection. */
export function messageMenu(visit: MailVisit): MenuItem[] {
  const rows = mailSource.rows(visit.browser.selected);
  const actions = mailSource.actionState(visit.browser.selected);
  return [
    ...replyItems(visit),
    "separator",
    ...markItems(visit, rows, actions),
    "separator",
    ...moveItems(visit, actions),
    ...(rows[0] ? ["separator" as const, ...followUpItems(visit, rows[0])] : []),
  ];
}
