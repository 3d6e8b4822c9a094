import { type ReactNode, useId, useMemo, useState } from "react";
import type { AccountConfig, RecipientField } from "../../bridge";
import { Button, type Option, Select, useStore } from "../../kit";
import { namesByAddress } from "../recipients/groups";
import { FIELD_LABELS, hasRecipients } from "../recipients/lines";
import { RecipientEditor } from "../recipients/RecipientEditor";
import { indexDirectory } from "../recipients/suggestions";
import { firstFocus } from "../session/opening";
import { accountList, isEditing } from "../session/state";
import styles from "./HeaderFields.module.css";
import type { PaneProps } from "./paneProps";

function accountOption({ id, displayName, email, smtp }: AccountConfig): Option<string> {
  return { value: id, label: `${displayName} <${email}>${smtp ? "" : " — envoi non configuré"}`, disabled: !smtp };
}

function FieldRow({ label, controlId, children }: { label: string; controlId: string; children: ReactNode }) {
  return (
    <div className={styles.row}>
      <label className={styles.label} htmlFor={controlId}>
        {label}
      </label>
      {children}
    </div>
  );
}

function RecipientRows({ composition, state: { opening, message } }: PaneProps) {
  const id = useId();
  const { contacts, groups } = useStore(composition.directory);
  const index = useMemo(() => indexDirectory({ contacts, groups }), [contacts, groups]);
  const names = useMemo(() => namesByAddress(contacts), [contacts]);
  const { cc, bcc } = opening.message.recipients;
  const [copiesRequested, setCopiesRequested] = useState(false);
  const showsCopies = copiesRequested || hasRecipients(cc) || hasRecipients(bcc);

  const fields: RecipientField[] = showsCopies ? ["to", "cc", "bcc"] : ["to"];
  return fields.map((field) => (
    <FieldRow key={field} label={FIELD_LABELS[field]} controlId={id + field}>
      <RecipientEditor
        id={id + field}
        field={field}
        line={message.recipients[field]}
        index={index}
        names={names}
        autoFocus={field === (copiesRequested ? "cc" : firstFocus(opening))}
        onEdit={(change) => composition.editLine(field, change)}
      />
      {!showsCopies && (
        <Button small variant="quiet" className={styles.copies} onClick={() => setCopiesRequested(true)}>
          Cc / Cci
        </Button>
      )}
    </FieldRow>
  ));
}

export function HeaderFields({ composition, state }: PaneProps) {
  const id = useId();
  return (
    <fieldset className={styles.fields} disabled={!isEditing(state)}>
      <FieldRow label="De" controlId={`${id}from`}>
        <Select
          id={`${id}from`}
          className={styles.account}
          options={accountList(state).map(accountOption)}
          value={state.message.accountId}
          onChange={(accountId) => composition.chooseAccount(accountId)}
        />
      </FieldRow>
      <RecipientRows composition={composition} state={state} />
      <FieldRow label="Objet" controlId={`${id}subject`}>
        <input
          id={`${id}subject`}
          className={styles.subject}
          autoComplete="off"
          autoFocus={firstFocus(state.opening) === "subject"}
          value={state.message.subject}
          onChange={(event) => composition.edit({ subject: event.target.value })}
        />
      </FieldRow>
    </fieldset>
  );
}
