import { ChevronDown, Inbox, type LucideIcon, Mail, Mails, PenLine, Plus, Send, Star, Tags } from "lucide-react";
import { type MouseEvent, type ReactNode, useState } from "react";
import { classes, EntryHeading, kicker, notify, useStore } from "../../kit";
import {
  boxMessages,
  boxUnreadCount,
  type FolderRow,
  labelStore,
  type MailScope,
  READ_ONLY_NOTICE,
  type UnifiedRole,
  unreadCount,
} from "../../records";
import { LabelName } from "../labels/LabelChip";
import { mailSource } from "../mailSource";
import { BOX_LABELS, partialFolderCount } from "../scopes";
import type { MailAccount, MailState } from "../source/mailState";
import { sameScope } from "../view/MailBrowser";
import type { MailVisit } from "../view/MailVisit";
import styles from "./FolderColumn.module.css";
import { type EntryCount, FolderEntry } from "./FolderEntry";
import { FOLDER_ICONS } from "./folderIcons";

const BOXES: [UnifiedRole, LucideIcon][] = [
  ["inbox", Inbox],
  ["unread", Mail],
  ["all", Mails],
  ["favorites", Star],
  ["drafts", PenLine],
  ["sent", Send],
];

function boxCount(mail: MailState, role: UnifiedRole): EntryCount | undefined {
  const scope = { kind: "unified", role } as const;
  if (role === "drafts") return { value: boxMessages(mail.messages, mail.folders, scope).length };
  if (role !== "inbox" && role !== "unread") return undefined;
  const value = boxUnreadCount(mail.messages, mail.folders, scope);
  return { value, emphasised: true, partial: partialFolderCount(mail, scope) > 0 };
}

function folderCount({ messages }: MailState, { id, role }: FolderRow): EntryCount | undefined {
  if (role === "trash" || role === "sent" || role === "drafts") return undefined;
  return { value: unreadCount(messages.get(id) ?? []), emphasised: true };
}

function Section({ title, children }: { title: string; children: ReactNode }) {
  const [open, setOpen] = useState(true);
  return (
    <section className={styles.section} aria-label={title}>
      <button
        type="button"
        className={classes(kicker, styles.heading)}
        aria-expanded={open}
        onClick={() => setOpen(!open)}
      >
        <span>{title}</span>
        <ChevronDown size="0.9rem" />
      </button>
      {open && children}
    </section>
  );
}

/** What makes an entry show and choose a scope. */
function useScopeEntry({ browser }: MailVisit) {
  const current = useStore(browser.state, (state) => state.scope);
  return (scope: MailScope) => ({ current: sameScope(scope, current), onClick: () => browser.setScope(scope) });
}

function AccountSection({ visit, mail, account }: { visit: MailVisit; mail: MailState; account: MailAccount }) {
  const colours = useStore(labelStore, (state) => state.folderColors);
  const entryFor = useScopeEntry(visit);
  const openMenu = (event: MouseEvent, folder: FolderRow) => {
    event.preventDefault();
    if (folder.path) visit.menu.set({ kind: "folder", folder, x: event.clientX, y: event.clientY });
  };
  const createFolder = () => {
    if (account.readOnly) notify(READ_ONLY_NOTICE);
    else visit.dialog.set({ kind: "createFolder", accountId: account.id, parent: null });
  };
  const drawFolder = (folder: FolderRow) =>
    folder.selectable ? (
      <FolderEntry
        key={folder.id}
        icon={FOLDER_ICONS[folder.role]}
        label={folder.label}
        depth={folder.depth}
        colour={colours[folder.id]}
        count={folderCount(mail, folder)}
        onContextMenu={(event) => openMenu(event, folder)}
        {...entryFor({ kind: "folder", folderId: folder.id })}
      />
    ) : (
      <EntryHeading key={folder.id} label={folder.label} depth={folder.depth} />
    );

  return (
    <Section title={account.displayName}>
      {mail.folders.filter((folder) => folder.accountId === account.id).map(drawFolder)}
      <FolderEntry quiet icon={Plus} label="Nouveau dossier" onClick={createFolder} />
    </Section>
  );
}

export function FolderColumn({ visit }: { visit: MailVisit }) {
  const mail = useStore(mailSource.state);
  const labels = useStore(labelStore, (state) => state.labels);
  const entryFor = useScopeEntry(visit);
  return (
    <nav className={styles.column} aria-label="Dossiers">
      <div className={styles.top} data-drag-region />
      <Section title="Toutes les boîtes">
        {BOXES.map(([role, icon]) => (
          <FolderEntry
            key={role}
            icon={icon}
            label={BOX_LABELS[role]}
            count={boxCount(mail, role)}
            {...entryFor({ kind: "unified", role })}
          />
        ))}
      </Section>
      {mail.accounts.map((account) => (
        <AccountSection key={account.id} visit={visit} mail={mail} account={account} />
      ))}
      <Section title="Étiquettes">
        {labels.map(({ id, name, color }) => (
          <div key={id} className={styles.label}>
            <LabelName name={name} color={color} />
          </div>
        ))}
        <FolderEntry
          quiet
          icon={Tags}
          label="Gérer les étiquettes…"
          onClick={() => visit.dialog.set({ kind: "labelManager" })}
        />
      </Section>
    </nav>
  );
}
