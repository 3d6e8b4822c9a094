import type { AccountConfig } from "../../bridge";
import { Checkbox } from "../../kit";

const SUSPENDED =
  "Mode consultation : la règle n’y sera pas exécutée tant que les modifications ne sont pas autorisées.";

interface AccountChoiceProps {
  accounts: AccountConfig[];
  /** Empty for every account. */
  chosen: string[];
  onChange: (chosen: string[]) => void;
}

export function AccountChoice({ accounts, chosen, onChange }: AccountChoiceProps) {
  const firstOnly = accounts.slice(0, 1).map(({ id }) => id);
  return (
    <>
      <Checkbox
        label="Tous les comptes"
        checked={chosen.length === 0}
        onChange={(all) => onChange(all ? [] : firstOnly)}
      />
      {chosen.length > 0 &&
        accounts.map(({ id, displayName, readOnly }) => (
          <Checkbox
            key={id}
            label={readOnly ? `${displayName} (mode consultation)` : displayName}
            title={readOnly ? SUSPENDED : undefined}
            checked={chosen.includes(id)}
            disabled={chosen.length === 1 && chosen[0] === id}
            onChange={(ticked) => onChange(ticked ? [...chosen, id] : chosen.filter((other) => other !== id))}
          />
        ))}
    </>
  );
}
