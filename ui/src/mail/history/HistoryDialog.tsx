import { useState } from "react";
import { Checkbox, ConfirmDialog, Note, Radio, useStore } from "../../kit";
import { boxFolders, type FolderRow, type HistoryPeriod, historySince, longDateText } from "../../records";
import { mailSource } from "../mailSource";
import styles from "./HistoryDialog.module.css";

const PERIODS: [HistoryPeriod, string][] = [
  ["3months", "3 derniers mois"],
  ["6months", "6 derniers mois"],
  ["september", "Depuis le 1er septembre de l’année précédente"],
  ["all", "Tout l’historique disponible"],
];

function periodDetail(period: HistoryPeriod): string {
  const since = historySince(period);
  if (!since) return "Tous les messages présents sur le serveur (peut être long)";
  const start = `Depuis le ${longDateText(new Date(`${since}T12:00`))}`;
  return period === "september" ? `${start}, pour couvrir la rentrée précédente` : start;
}

export function HistoryDialog({ targets, onClose }: { targets: readonly FolderRow[]; onClose: () => void }) {
  const folders = useStore(mailSource.state, (state) => state.folders);
  const [period, setPeriod] = useState<HistoryPeriod>("september");
  const [wholeAccount, setWholeAccount] = useState(false);
  const only = targets.length === 1 ? targets[0] : undefined;
  const chosen = wholeAccount
    ? boxFolders(folders, { kind: "unified", role: "all" }).filter(({ accountId }) => accountId === only?.accountId)
    : targets;

  const download = () => {
    onClose();
    void mailSource.startHistory(chosen, period);
  };
  return (
    <ConfirmDialog title="Télécharger l’historique" confirmLabel="Télécharger" onConfirm={download} onCancel={onClose}>
      <div role="radiogroup" aria-label="Période" className={styles.periods}>
        {PERIODS.map(([id, label]) => (
          <Radio
            key={id}
            name="period"
            label={label}
            detail={periodDetail(id)}
            checked={period === id}
            onChange={() => setPeriod(id)}
          />
        ))}
      </div>
      {only ? (
        <Checkbox
          label="Tous les dossiers de ce compte"
          detail={
            wholeAccount ? `${chosen.length} dossiers, hors Corbeille et Indésirables` : `Seulement « ${only.label} »`
          }
          checked={wholeAccount}
          onChange={setWholeAccount}
        />
      ) : (
        <p>{`${targets.length} dossiers concernés, hors Corbeille et Indésirables.`}</p>
      )}
      <Note>
        {
          "Seuls les en-têtes sont téléchargés (ni pièces jointes ni images), puis gardés sur cet ordinateur. Les messages déjà connus ne sont pas retéléchargés ; vous pouvez annuler et reprendre plus tard."
        }
      </Note>
    </ConfirmDialog>
  );
}
