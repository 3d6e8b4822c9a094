import { History } from "lucide-react";
import { type ComponentProps, useMemo, useState } from "react";
import { type DraftGroup, isNativeHost } from "../../bridge";
import { Button, Notice, useStore } from "../../kit";
import { groupChange } from "../recipients/groupChanges";
import { FIELDS, withGroupChanged } from "../recipients/lines";
import { accountsProblem, NEEDS_APPLICATION } from "../session/sendChecks";
import { isEditing, isUnsaved } from "../session/state";
import type { PaneProps } from "./paneProps";
import styles from "./StatusLines.module.css";

function Line(notice: ComponentProps<typeof Notice>) {
  return <Notice variant="banner" {...notice} />;
}

function AccountLines({ composition, state }: PaneProps) {
  const { warnings } = useStore(composition.directory);
  const { accounts } = state;
  return (
    <>
      {accounts.status === "error" && <Line tone="danger">{accountsProblem(state)}</Line>}
      {warnings.length > 0 && <Line tone="warning">Contacts : {warnings.join(" ")}</Line>}
      {isNativeHost() && accounts.status === "loaded" && accounts.list.length === 0 && (
        <Line tone="warning">Aucun compte configuré : ajoutez un compte dans Réglages › Comptes.</Line>
      )}
      {!isNativeHost() && <Line tone="warning">{NEEDS_APPLICATION}</Line>}
    </>
  );
}

function SendOutcomeLine({ composition, state: { send } }: PaneProps) {
  if (send.phase === "sending") return null;
  if (send.phase === "editing")
    return send.error && <Line tone={send.uncertain ? "warning" : "danger"}>{send.error}</Line>;
  if (!send.copyFailed) return <Line tone="success">{send.detail}</Line>;
  const close = (
    <Button small onClick={() => void composition.closer.close()}>
      Fermer
    </Button>
  );
  return (
    <Line tone="warning" actions={close}>
      {send.detail}
    </Line>
  );
}

function GroupChangeLine({ composition, group }: Pick<PaneProps, "composition"> & { group: DraftGroup }) {
  const [answered, setAnswered] = useState(false);
  const directory = useStore(composition.directory);
  const change = useMemo(() => groupChange(group, directory), [group, directory]);
  if (answered || !change) return null;

  const { text, updated } = change;
  const actions = (
    <>
      {updated && (
        <Button
          small
          onClick={() => {
            composition.editLine(group.field, (line) => withGroupChanged(line, updated));
            setAnswered(true);
          }}
        >
          Mettre à jour depuis le carnet
        </Button>
      )}
      <Button small onClick={() => setAnswered(true)}>
        Garder la liste du brouillon
      </Button>
    </>
  );
  return (
    <Line tone="warning" actions={actions}>
      {text}
    </Line>
  );
}

/** One for each group of a resumed draft that is still a recipient. */
function GroupChangeLines({ composition, state: { opening, message } }: PaneProps) {
  const wasStored = (group: DraftGroup) =>
    opening.restored?.groups.some(({ field, groupId }) => field === group.field && groupId === group.groupId);
  return FIELDS.flatMap((field) => message.recipients[field].groups)
    .filter(wasStored)
    .map((group) => (
      <GroupChangeLine key={`${group.field} ${group.groupId}`} composition={composition} group={group} />
    ));
}

function ResendQuestion({ composition }: PaneProps) {
  const actions = (
    <>
      <Button small onClick={() => composition.declineResend()}>
        Ne pas renvoyer
      </Button>
      <Button small variant="danger" onClick={() => void composition.send({ resendConfirmed: true })}>
        Renvoyer quand même
      </Button>
    </>
  );
  return (
    <Line tone="warning" actions={actions}>
      Le premier envoi est peut-être parti. Vérifiez « Envoyés » ou auprès des destinataires avant de renvoyer.
    </Line>
  );
}

export function StatusLines(pane: PaneProps) {
  const { state } = pane;
  return (
    <fieldset className={styles.lines} disabled={state.send.phase === "sending"}>
      {state.opening.recovered && isUnsaved(state) && isEditing(state) && (
        <Line icon={History}>
          Message récupéré depuis la sauvegarde automatique : vérifiez-le, puis enregistrez-le ou envoyez-le.
        </Line>
      )}
      {state.saveError && <Line tone="danger">{state.saveError}</Line>}
      {state.closeError && <Line tone="danger">{state.closeError}</Line>}
      {state.send.phase === "sending" && <Line busy>Envoi sécurisé en cours… Ne fermez pas cette fenêtre.</Line>}
      <AccountLines {...pane} />
      <SendOutcomeLine {...pane} />
      {state.send.phase !== "sent" && <GroupChangeLines {...pane} />}
      {state.asksToResend && <ResendQuestion {...pane} />}
    </fieldset>
  );
}
