import { Archive, FolderInput, Mail, MailOpen, Mails, OctagonAlert, Star, Trash } from "lucide-react";
import { Button, EmptyState, IconButton, shortcutText, useStore } from "../../kit";
import type { MessageRow } from "../../records";
import { mailSource } from "../mailSource";
import type { ActionState, Availability } from "../source/actionState";
import type { MailVisit } from "../view/MailVisit";
import { MessageReader } from "./MessageReader";
import styles from "./ReaderColumn.module.css";
import { REPLY_ACTIONS } from "./replyActions";

const MOVE_TOOLS = [
  { action: "archive", icon: Archive, label: "Archiver (E)" },
  { action: "move", icon: FolderInput, label: "Déplacer vers…" },
  { action: "trash", icon: Trash, label: "Mettre à la corbeille (⌫)" },
  { action: "junk", icon: OctagonAlert, label: "Indésirable" },
] as const;

interface SelectionProps {
  visit: MailVisit;
  actions: ActionState;
}

function Toolbar({ visit, actions, message }: SelectionProps & { message: MessageRow | undefined }) {
  const cannotMark = !message || !actions.flags.enabled;
  return (
    <div role="toolbar" aria-label="Actions du message" className={styles.toolbar} data-drag-region>
      {REPLY_ACTIONS.map(({ mode, label, icon, shortcut }) => (
        <IconButton
          key={mode}
          icon={icon}
          label={shortcut ? `${label} (${shortcut})` : label}
          disabled={!message}
          onClick={() => visit.reply(mode)}
        />
      ))}
      <span className={styles.divider} />
      {MOVE_TOOLS.map(({ action, icon, label }) => (
        <IconButton
          key={action}
          icon={icon}
          label={actions[action].reason ?? label}
          disabled={!actions[action].enabled}
          onClick={() => visit.act(action)}
        />
      ))}
      <span className={styles.gap} data-drag-region />
      <IconButton
        icon={message?.unread ? MailOpen : Mail}
        label={actions.flags.reason ?? (message?.unread ? "Marquer comme lu" : "Marquer comme non lu (U)")}
        active={message?.unread}
        aria-pressed={message?.unread}
        disabled={cannotMark}
        onClick={() => visit.toggle("unread")}
      />
      <IconButton
        className={styles.favorite}
        icon={Star}
        label={actions.flags.reason ?? (message?.favorite ? "Retirer des favoris" : "Ajouter aux favoris (S)")}
        active={message?.favorite}
        aria-pressed={message?.favorite}
        disabled={cannotMark}
        onClick={() => visit.toggle("favorite")}
      />
    </div>
  );
}

function SeveralSelected({ visit, actions, count }: SelectionProps & { count: number }) {
  const when = ({ enabled, reason }: Availability) => ({ disabled: !enabled, title: reason });
  return (
    <EmptyState icon={Mails} title={`${count} messages sélectionnés`}>
      <Button icon={MailOpen} {...when(actions.flags)} onClick={() => visit.mark({ unread: false })}>
        Marquer comme lus
      </Button>
      <Button icon={Archive} {...when(actions.archive)} onClick={() => visit.act("archive")}>
        Archiver
      </Button>
      <Button icon={FolderInput} {...when(actions.move)} onClick={() => visit.act("move")}>
        Déplacer
      </Button>
      <Button variant="danger" icon={Trash} {...when(actions.trash)} onClick={() => visit.act("trash")}>
        Supprimer
      </Button>
    </EmptyState>
  );
}

/** The tools for the selection, over the message when there is exactly one. */
export function ReaderColumn({ visit }: { visit: MailVisit }) {
  const { browser } = visit;
  const selected = useStore(browser.state, (state) => state.selection.selected);
  const unified = useStore(browser.state, (state) => state.scope.kind === "unified");
  useStore(mailSource.state);
  const actions = mailSource.actionState(selected);
  const message = visit.single;

  return (
    <div className={styles.column}>
      <Toolbar visit={visit} actions={actions} message={message} />
      {message ? (
        <MessageReader message={message} onShowInFolder={unified ? () => browser.showInFolder(message) : undefined} />
      ) : selected.size > 1 ? (
        <SeveralSelected visit={visit} actions={actions} count={selected.size} />
      ) : (
        <EmptyState
          icon={Mail}
          title="Aucun message sélectionné"
          detail={shortcutText("Choisissez un message dans la liste. Flèches ↑ ↓ pour parcourir, ⌘N pour écrire.")}
        />
      )}
    </div>
  );
}
