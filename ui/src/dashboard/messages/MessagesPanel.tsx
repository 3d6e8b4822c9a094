import { RefreshCw } from "lucide-react";
import { Button, EmptyState, IconButton, NoResult, Notice, SearchField, Select, Splitter, useStore } from "../../kit";
import { mailSource, MessageLines } from "../../mail";
import type { MessageRow } from "../../records";
import { accountState, handOverTo } from "../../state";
import { NoAccount } from "../frame/NoAccount";
import { PanelFrame, type PanelProps } from "../frame/PanelFrame";
import { PanelList } from "../frame/PanelList";
import { focusSelectedRow } from "../frame/rowFocus";
import { useSplit } from "../frame/useSplit";
import { messagesMemory } from "../memory";
import { choiceOf, folderChoices, scopeOf } from "./folderChoices";
import styles from "./MessagesPanel.module.css";
import { QuickReader } from "./QuickReader";
import { openMessage, usePanelMessages } from "./usePanelMessages";

const rowHeight = () => 3.7;

function Tools() {
  const { scope, query, unreadOnly } = useStore(messagesMemory);
  const { accounts, folders, loading } = useStore(mailSource.state);
  return (
    <>
      <Select
        className={styles.folder}
        aria-label="Dossier affiché"
        options={folderChoices(accounts, folders)}
        value={choiceOf(scope)}
        onChange={(choice) => messagesMemory.change({ scope: scopeOf(choice), messageId: null })}
      />
      <SearchField placeholder="Rechercher" value={query} onChange={(text) => messagesMemory.change({ query: text })} />
      <Button small aria-pressed={unreadOnly} onClick={() => messagesMemory.change({ unreadOnly: !unreadOnly })}>
        Non lus
      </Button>
      <IconButton
        small
        icon={RefreshCw}
        label="Actualiser"
        disabled={loading}
        onClick={() => void mailSource.load(scope, true)}
      />
    </>
  );
}

function NoMessages() {
  const accounts = useStore(accountState);
  const { query, unreadOnly } = useStore(messagesMemory);
  const loading = useStore(mailSource.state, (state) => state.loading);
  if (accounts.status === "empty") return <NoAccount />;
  if (accounts.status === "error") return <EmptyState title="Comptes illisibles" detail={accounts.message} />;
  if (accounts.status === "unavailable") {
    const detail = "Les comptes de messagerie nécessitent l’application Velmor.";
    return <EmptyState title="Messagerie indisponible" detail={detail} />;
  }
  if (loading || accounts.status === "loading") return <EmptyState title="Chargement des messages…" />;
  if (query) return <NoResult query={query} />;
  return <EmptyState title={unreadOnly ? "Aucun message non lu" : "Dossier vide"} />;
}

function Rows({ rows, selectedId }: { rows: readonly MessageRow[]; selectedId: number | undefined }) {
  const { scope, query, unreadOnly } = useStore(messagesMemory);
  const folders = useStore(mailSource.state, (state) => state.folders);
  const lookOf = (row: MessageRow) => ({
    content: <MessageLines message={row} folder={folders.find(({ id }) => id === row.folderId)} />,
    onPress: () => openMessage(row),
  });
  if (rows.length === 0) return <NoMessages />;
  return (
    <PanelList
      label="Messages"
      rows={rows}
      heightOf={rowHeight}
      lookOf={lookOf}
      selectedId={selectedId}
      contentKey={JSON.stringify([scope, query, unreadOnly])}
    />
  );
}

export function MessagesPanel({ arrangement }: PanelProps) {
  const { rows, message, count, move } = usePanelMessages();
  const error = useStore(mailSource.state, (state) => state.error);
  const split = useSplit("list", "height");
  const closeReader = () => {
    focusSelectedRow(split.ref.current);
    messagesMemory.change({ messageId: null });
  };

  return (
    <PanelFrame
      id="messages"
      arrangement={arrangement}
      count={count}
      tools={<Tools />}
      onOpenView={() => handOverTo("messages", { messageId: message?.id })}
      onEscape={closeReader}
    >
      {error && (
        <Notice variant="banner" tone="danger">
          {error}
        </Notice>
      )}
      <div ref={split.ref} className={styles.body}>
        <div className={styles.list} style={{ flexBasis: `${message ? split.share : 100}%` }}>
          <Rows rows={rows} selectedId={message?.id} />
        </div>
        {message && (
          <>
            <Splitter keyboard orientation="horizontal" label="Hauteur de la liste et du lecteur" onMove={split.move} />
            <QuickReader message={message} onMove={move} onClose={closeReader} />
          </>
        )}
      </div>
    </PanelFrame>
  );
}
