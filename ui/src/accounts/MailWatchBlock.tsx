import { useState } from "react";
import { type AccountConfig, api, ignoreFailure, type WatchMode, type WatchStatus } from "../bridge";
import { Card, type Option, Row, Section, Segmented, usePolling, useStore } from "../kit";
import { watchMode } from "../state";
import { watchStatusText } from "./watchStatusText";

const STATUS_INTERVAL_MS = 3000;

const MODES: Option<WatchMode>[] = [
  { value: "auto", label: "Automatique" },
  { value: "every5", label: "5 min" },
  { value: "every15", label: "15 min" },
  { value: "manual", label: "Manuelle" },
];

export function MailWatchBlock({ accounts }: { accounts: AccountConfig[] }) {
  const mode = useStore(watchMode);
  const [statuses, setStatuses] = useState<WatchStatus[]>([]);
  usePolling(() => void api.watchStatus().then(setStatuses, ignoreFailure), STATUS_INTERVAL_MS, mode);

  return (
    <Section title="Relève des nouveaux messages">
      <Card>
        <Row
          title="Fréquence"
          detail="Automatique : instantanée avec IMAP IDLE si le serveur le propose, sinon toutes les 5 minutes. Uniquement lorsque Velmor est ouvert."
        >
          <Segmented label="Relève" options={MODES} value={mode} onChange={watchMode.set} />
        </Row>
        {mode !== "manual" &&
          accounts.map(({ id, displayName }) => (
            <Row
              key={id}
              title={displayName}
              detail={watchStatusText(statuses.find(({ accountId }) => accountId === id))}
            />
          ))}
      </Card>
    </Section>
  );
}
