import { useState } from "react";
import { ReadOnlyPanel } from "../accounts";
import { type AccountConfig, type AccountRulesStatus, api, errorText, type Rule } from "../bridge";
import { Notice, usePolling } from "../kit";
import { useAccounts } from "../state";
import { concerns } from "./ruleEdits";

const POLL_MS = 5000;

const SUSPENDED =
  "Les règles n’y sont pas exécutées, ni automatiquement ni à la demande, car rien ne peut être modifié sur le serveur de messagerie.";

/** What keeps the rules from running: an account in consultation mode, or a failed automatic run. */
export function Attention({ rules }: { rules: Rule[] }) {
  const accounts = useAccounts();
  const [statuses, setStatuses] = useState<AccountRulesStatus[]>([]);
  const [error, setError] = useState("");

  const refresh = async () => {
    try {
      setStatuses(await api.rulesStatus());
      setError("");
    } catch (failure) {
      setError(errorText(failure));
    }
  };
  usePolling(() => void refresh(), POLL_MS);

  const isSuspended = ({ id, readOnly }: AccountConfig) => readOnly && rules.some((rule) => concerns(rule, id));
  const failureOf = ({ id, readOnly }: AccountConfig) =>
    !readOnly && statuses.find(({ accountId }) => accountId === id)?.auto.lastError;

  return (
    <>
      {error && <Notice tone="danger">{error}</Notice>}
      {accounts.filter(isSuspended).map((account) => (
        <ReadOnlyPanel key={account.id} account={account} detail={SUSPENDED} />
      ))}
      {accounts.filter(failureOf).map((account) => (
        <Notice key={account.id} tone="warning">
          <strong>{account.displayName}</strong>
          <p>Dernier passage automatique en échec : {failureOf(account)}</p>
        </Notice>
      ))}
    </>
  );
}
