import { useEffect, useMemo } from "react";
import { useStore } from "../../kit";
import { mailSource } from "../../mail";
import { boxFolders, boxMessages, counted, INBOXES, type MessageRow, searchMessages, unreadCount } from "../../records";
import { messagesMemory } from "../memory";

export function openMessage(message: MessageRow): void {
  messagesMemory.change({ messageId: message.id });
  if (message.unread && !mailSource.isReadOnly(message)) void mailSource.update([message.id], { unread: false });
}

/** Loads the chosen folder, and gives what the panel shows of it. */
export function usePanelMessages() {
  const { scope, query, unreadOnly, messageId } = useStore(messagesMemory);
  const { messages, folders } = useStore(mailSource.state);
  useEffect(() => {
    const gone = scope.kind === "folder" && folders.length > 0 && boxFolders(folders, scope).length === 0;
    if (gone) messagesMemory.change({ scope: INBOXES, messageId: null });
    else void mailSource.load(scope);
  }, [scope, folders]);

  const box = useMemo(() => boxMessages(messages, folders, scope), [messages, folders, scope]);
  const found = useMemo(() => searchMessages(box, "all", query), [box, query]);
  // The message being read stays among the unread ones until another is selected.
  const rows = useMemo(
    () => (unreadOnly ? found.filter((row) => row.unread || row.id === messageId) : found),
    [found, unreadOnly, messageId],
  );
  const unread = unreadCount(box);

  const move = (message: MessageRow, destination: "archive" | "trash") => {
    const position = rows.findIndex((row) => row.id === message.id);
    const next = (position < 0 ? undefined : rows[position + 1])?.id ?? null;
    messagesMemory.change({ messageId: next });
    // A message that the server keeps is read again, unless another has been chosen meanwhile.
    void mailSource.moveTo([message.id], destination).then((stayed) => {
      if (stayed.includes(message.id) && messagesMemory.get().messageId === next) {
        messagesMemory.change({ messageId: message.id });
      }
    });
  };
  return {
    rows,
    message: messageId === null ? undefined : mailSource.row(messageId),
    count: unread > 0 ? counted(unread, "non lu") : counted(rows.length, "message"),
    move,
  };
}
