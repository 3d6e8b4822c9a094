import { RefreshCw } from "lucide-react";
import type { Ref } from "react";
import { IconButton, ListHeading, Notice, type Option, SearchField, Segmented, useStore } from "../../kit";
import { type MessageFilter, plural, unreadCount } from "../../records";
import { HistoryNotice } from "../history/HistoryNotice";
import { mailSource } from "../mailSource";
import { partialFolderCount, scopeHeading } from "../scopes";
import type { MailState } from "../source/mailState";
import type { BrowserState, MailBrowser } from "../view/MailBrowser";
import styles from "./ListHeader.module.css";

const FILTERS: Option<MessageFilter>[] = [
  { value: "all", label: "Tous" },
  { value: "unread", label: "Non lus" },
  { value: "favorites", label: "Favoris" },
  { value: "attachments", label: "Pièces jointes" },
];

function listCount(mail: MailState, { scope, listed, selection }: BrowserState): { text: string; hint?: string } {
  if (selection.selected.size > 1) return { text: `${selection.selected.size} sélectionnés` };
  if (mail.loading) return { text: "Chargement…" };
  const unread = unreadCount(listed);
  const [count, noun] = unread > 0 ? [unread, "non lu"] : [listed.length, "message"];
  if (partialFolderCount(mail, scope) === 0) return { text: `${count} ${noun}${plural(count)}` };
  return {
    text: `${count}+ ${noun}${plural(count)}`,
    hint: "Au moins ce nombre : une partie des messages n’est pas encore téléchargée.",
  };
}

export function ListHeader({ browser, searchField }: { browser: MailBrowser; searchField: Ref<HTMLInputElement> }) {
  const mail = useStore(mailSource.state);
  const browsing = useStore(browser.state);
  const { title, place } = scopeHeading(mail, browsing.scope);
  const count = listCount(mail, browsing);
  return (
    <ListHeading
      place={place}
      count={count.text}
      countHint={count.hint}
      title={title}
      tool={
        <IconButton
          icon={RefreshCw}
          label="Actualiser (⌘R)"
          disabled={mail.loading}
          onClick={() => browser.refresh()}
        />
      }
    >
      {mail.error && <Notice tone="danger">{mail.error}</Notice>}
      {mail.history && <HistoryNotice history={mail.history} />}
      <SearchField
        ref={searchField}
        placeholder="Rechercher dans les messages"
        shortcut="⌘F"
        value={browsing.query}
        onChange={(query) => browser.setQuery(query)}
      />
      <Segmented
        className={styles.filters}
        label="Filtrer"
        options={FILTERS}
        value={browsing.filter}
        onChange={(filter) => browser.setFilter(filter)}
      />
    </ListHeading>
  );
}
