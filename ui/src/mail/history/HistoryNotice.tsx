import { History, X } from "lucide-react";
import { Button, IconButton, Notice, ProgressBar } from "../../kit";
import { mailSource } from "../mailSource";
import { type HistoryJobState, isDownloading } from "../source/mailState";
import styles from "./HistoryNotice.module.css";
import { historyPercent, historyText } from "./historyStatus";

export function HistoryNotice({ history }: { history: HistoryJobState }) {
  const downloading = isDownloading(history);
  const action = downloading ? (
    <Button small disabled={history.status === "cancelling"} onClick={mailSource.cancelHistory}>
      Annuler
    </Button>
  ) : (
    <IconButton small icon={X} label="Fermer" onClick={mailSource.dismissHistory} />
  );
  return (
    <Notice
      className={styles.notice}
      tone={history.status === "failed" ? "danger" : "info"}
      icon={History}
      actions={action}
    >
      <div className={styles.status}>
        {historyText(history)}
        {downloading && <ProgressBar label="Télécharger l’historique" percent={historyPercent(history)} />}
      </div>
    </Notice>
  );
}
