import type { RulePlan } from "../../bridge";
import { Note } from "../../kit";
import { parseDate, shortDateText } from "../../records";
import { useAccounts } from "../../state";
import { useNames } from "../useNames";
import styles from "./ConcernedMessages.module.css";
import { plannedActions } from "./totals";

const SHOWN_MESSAGES = 200;

export function ConcernedMessages({ plans }: { plans: RulePlan[] }) {
  const names = useNames();
  const severalAccounts = useAccounts().length > 1;
  const messages = plans.flatMap(({ accountId, items }) => items.map((item) => ({ accountId, item })));
  const others = messages.length - SHOWN_MESSAGES;

  return (
    <ul className={styles.list} tabIndex={0} aria-label="Messages concernés">
      {messages.slice(0, SHOWN_MESSAGES).map(({ accountId, item }) => {
        const date = parseDate(item.date);
        const origin = [item.sender, date && shortDateText(date), severalAccounts && names.account(accountId)];
        const labels = plannedActions(item).map(({ label }) => label);
        return (
          <li key={`${accountId}:${item.uid}`}>
            <p>{item.subject || "(Sans objet)"}</p>
            <Note>{origin.filter(Boolean).join(" · ")}</Note>
            <Note>{labels.join(", ") || "Aucune action possible"}</Note>
          </li>
        );
      })}
      {others > 0 && <li>… et {others} autres.</li>}
    </ul>
  );
}
