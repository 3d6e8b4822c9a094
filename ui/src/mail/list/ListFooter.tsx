import { Button, Note, useStore } from "../../kit";
import { boxFolders, counted, type MailScope, plural, spansFolders } from "../../records";
import { mailSource } from "../mailSource";
import { partialFolderCount } from "../scopes";
import { PAGE_SIZE } from "../source/FolderLoader";
import { type FolderMeta, isDownloading } from "../source/mailState";
import { ROWS_STEP } from "../view/MailBrowser";
import type { MailVisit } from "../view/MailVisit";
import styles from "./ListFooter.module.css";

function NextPage({ folderId, meta: { known, total }, busy }: { folderId: string; meta: FolderMeta; busy: boolean }) {
  return (
    <>
      <Button busy={busy} disabled={busy} onClick={() => void mailSource.loadMore(folderId)}>
        {busy
          ? `Chargement des messages ${known + 1} à ${Math.min(known + PAGE_SIZE, total)}…`
          : `Charger les ${PAGE_SIZE} messages suivants`}
      </Button>
      <Note>{`${known} sur ${total} messages connus`}</Note>
    </>
  );
}

interface ListFooterProps {
  visit: MailVisit;
  scope: MailScope;
  /** How many listed messages lie beyond the rows shown. */
  hiddenCount: number;
}

/** Offers what lies beyond the last row: more of what is known, else more from the server. */
export function ListFooter({ visit, scope, hiddenCount }: ListFooterProps) {
  const state = useStore(mailSource.state);
  if (hiddenCount > 0) {
    return (
      <footer className={styles.footer}>
        <Button onClick={() => visit.browser.showMore()}>
          {`Afficher ${Math.min(ROWS_STEP, hiddenCount)} messages de plus`}
        </Button>
        <Note>{`${hiddenCount} autres messages déjà téléchargés`}</Note>
      </footer>
    );
  }

  const partial = partialFolderCount(state, scope);
  if (partial === 0) return null;
  const meta = scope.kind === "folder" && state.meta.get(scope.folderId);
  const offerHistory = () => visit.dialog.set({ kind: "history", folders: boxFolders(state.folders, scope) });
  return (
    <footer className={styles.footer}>
      {meta && <NextPage folderId={scope.folderId} meta={meta} busy={state.loadingMore === scope.folderId} />}
      <Note>
        {spansFolders(scope) &&
          `Résultats partiels : ${counted(partial, "dossier")} pas encore entièrement connu${plural(partial)}. `}
        <Button variant="link" disabled={isDownloading(state.history)} onClick={offerHistory}>
          Télécharger l’historique…
        </Button>
      </Note>
    </footer>
  );
}
