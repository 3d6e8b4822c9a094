import { Plus, X } from "lucide-react";
import { type ReactNode, type SyntheticEvent, useState } from "react";
import { errorText, type MatchMode, type Rule } from "../../bridge";
import {
  Button,
  Card,
  Checkbox,
  Disclosure,
  Field,
  IconButton,
  Note,
  Notice,
  notify,
  type Option,
  Segmented,
  TextInput,
} from "../../kit";
import { folderOptions, withParents } from "../../mail";
import { useAccounts, useUnsavedChanges } from "../../state";
import {
  concerns,
  defaultName,
  gatheringDestinations,
  gatheringRefusal,
  MAX_ACTIONS,
  MAX_CONDITIONS,
  MAX_NAME_LENGTH,
  newAction,
  newCondition,
  offeredFolders,
} from "../ruleEdits";
import { ButtonRow } from "../Stack";
import { useFolders, useNames } from "../useNames";
import { AccountChoice } from "./AccountChoice";
import { ActionControls } from "./ActionControls";
import { ConditionControls } from "./ConditionControls";
import styles from "./RuleEditor.module.css";

const MATCH_MODES: Option<MatchMode>[] = [
  { value: "all", label: "Toutes les conditions" },
  { value: "any", label: "Au moins une" },
];

function Group({ title, children }: { title: string; children: ReactNode }) {
  return (
    <div role="group" aria-label={title} className={styles.group}>
      <h4>{title}</h4>
      {children}
    </div>
  );
}

interface LineListProps<Item> {
  items: Item[];
  onChange: (items: Item[]) => void;
  limit: number;
  added: Item;
  addLabel: string;
  removeLabel: string;
  controls: (item: Item, replace: (item: Item) => void) => ReactNode;
}

/** From one line to `limit` of them. */
function LineList<Item>({ items, onChange, limit, added, addLabel, removeLabel, controls }: LineListProps<Item>) {
  return (
    <>
      {items.map((item, index) => (
        <div key={index} className={styles.line}>
          {controls(item, (changed) => onChange(items.with(index, changed)))}
          <IconButton
            icon={X}
            label={removeLabel}
            disabled={items.length === 1}
            onClick={() => onChange(items.toSpliced(index, 1))}
          />
        </div>
      ))}
      <Button
        small
        variant="quiet"
        icon={Plus}
        disabled={items.length >= limit}
        onClick={() => onChange([...items, added])}
      >
        {addLabel}
      </Button>
    </>
  );
}

interface GroupProps {
  rule: Rule;
  change: (fields: Partial<Rule>) => void;
}

function Conditions({ rule, change }: GroupProps) {
  return (
    <Group title="Si un message…">
      {rule.conditions.length > 1 && (
        <Segmented
          label="Combinaison des conditions"
          options={MATCH_MODES}
          value={rule.matchMode}
          onChange={(matchMode) => change({ matchMode })}
        />
      )}
      <LineList
        items={rule.conditions}
        onChange={(conditions) => change({ conditions })}
        limit={MAX_CONDITIONS}
        added={newCondition("subject")}
        addLabel="Ajouter une condition"
        removeLabel="Retirer la condition"
        controls={(condition, replace) => <ConditionControls condition={condition} onChange={replace} />}
      />
    </Group>
  );
}

function Actions({ rule, change }: GroupProps) {
  const names = useNames();
  const folders = useFolders();
  const severalAccounts = useAccounts().filter(({ id }) => concerns(rule, id)).length > 1;
  const gathering = gatheringDestinations(rule, folders);
  const offered = new Set(offeredFolders(rule, folders));
  const destinations = folderOptions(
    withParents(
      folders.filter((folder) => concerns(rule, folder.accountId)),
      (folder) => offered.has(folder),
    ),
    ({ path }) => path,
    ({ folder: { label, accountId }, offered: chosen }) =>
      severalAccounts && chosen ? `${label} (${names.account(accountId)})` : label,
  );
  return (
    <Group title="Alors…">
      <LineList
        items={rule.actions}
        onChange={(actions) => change({ actions })}
        limit={MAX_ACTIONS}
        added={newAction("markRead")}
        addLabel="Ajouter une action"
        removeLabel="Retirer l’action"
        controls={(action, replace) => (
          <ActionControls action={action} destinations={destinations} gathering={gathering} onChange={replace} />
        )}
      />
      {severalAccounts && rule.actions.some(({ type }) => type === "moveTo") && (
        <Note>Sur un compte sans ce dossier, l’échec est noté dans l’historique et le message reste en place.</Note>
      )}
    </Group>
  );
}

interface RuleEditorProps {
  opened: Rule;
  onSave: (rule: Rule) => Promise<void>;
  onClose: () => void;
}

export function RuleEditor({ opened, onSave, onClose }: RuleEditorProps) {
  const accounts = useAccounts();
  const [rule, setRule] = useState(opened);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState("");
  const folders = useFolders();
  useUnsavedChanges(JSON.stringify(rule) !== JSON.stringify(opened));
  const change = (fields: Partial<Rule>) => setRule({ ...rule, ...fields });

  const save = async (event: SyntheticEvent) => {
    event.preventDefault();
    const [gathering] = gatheringDestinations(rule, folders).values();
    if (gathering) return setError(gatheringRefusal(gathering));
    setSaving(true);
    try {
      await onSave(rule);
      notify("Règle enregistrée. Pour les messages déjà présents, utilisez « Appliquer maintenant ».");
      onClose();
    } catch (failure) {
      setError(errorText(failure));
      setSaving(false);
    }
  };

  return (
    <Card>
      <form className={styles.form} onSubmit={(event) => void save(event)}>
        <Field label="Nom de la règle">
          <TextInput
            autoFocus
            maxLength={MAX_NAME_LENGTH}
            placeholder={defaultName(rule)}
            value={rule.name}
            onChange={(name) => change({ name })}
          />
        </Field>
        {accounts.length > 1 && (
          <Group title="S’applique à">
            <AccountChoice accounts={accounts} chosen={rule.accounts} onChange={(ids) => change({ accounts: ids })} />
          </Group>
        )}
        <Conditions rule={rule} change={change} />
        <Actions rule={rule} change={change} />
        <Disclosure summary="Options avancées" initiallyOpen={opened.stopAfter}>
          <Checkbox
            label="Ne pas appliquer les règles suivantes à ces messages"
            checked={rule.stopAfter}
            onChange={(stopAfter) => change({ stopAfter })}
          />
        </Disclosure>
        {error && <Notice tone="danger">{error}</Notice>}
        <ButtonRow>
          <Button type="submit" variant="primary" disabled={saving} busy={saving}>
            {saving ? "Enregistrement…" : "Enregistrer"}
          </Button>
          <Button onClick={onClose}>Annuler</Button>
        </ButtonRow>
      </form>
    </Card>
  );
}
