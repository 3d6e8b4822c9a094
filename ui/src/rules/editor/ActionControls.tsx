import type { RuleAction } from "../../bridge";
import { type Option, Select } from "../../kit";
import { type FolderRow, readableMailboxName } from "../../records";
import { newAction } from "../ruleEdits";
import { ACTION_LABELS } from "../vocabulary";

const ACTION_OPTIONS: Option<string>[] = [
  ...Object.entries(ACTION_LABELS).map(([value, label]) => ({ value, label })),
  { value: "reply", label: "Répondre automatiquement (pas encore disponible)", disabled: true },
  { value: "forward", label: "Transférer automatiquement (pas encore disponible)", disabled: true },
];

function destinationOptions(folder: string, offered: Option<string>[], gathering?: FolderRow): Option<string>[] {
  const isLost = folder && !offered.some(({ value }) => value === folder);
  const lostLabel = gathering
    ? `${gathering.label} (regroupe des dossiers, n’en est pas un)`
    : `${readableMailboxName(folder)} (introuvable)`;
  const lost = isLost ? [{ value: folder, label: lostLabel }] : [];
  return [{ value: "", label: "Choisir un dossier…" }, ...lost, ...offered];
}

interface ActionControlsProps {
  action: RuleAction;
  destinations: Option<string>[];
  /** The rows that only gather folders, by path. */
  gathering: ReadonlyMap<string, FolderRow>;
  onChange: (action: RuleAction) => void;
}

export function ActionControls({ action, destinations, gathering, onChange }: ActionControlsProps) {
  return (
    <>
      <Select
        aria-label="Action"
        options={ACTION_OPTIONS}
        value={action.type}
        onChange={(type) => onChange(newAction(type as RuleAction["type"]))}
      />
      {action.type === "moveTo" && (
        <Select
          aria-label="Dossier de destination"
          required
          options={destinationOptions(action.folder, destinations, gathering.get(action.folder))}
          value={action.folder}
          onChange={(folder) => onChange({ ...action, folder })}
        />
      )}
    </>
  );
}
