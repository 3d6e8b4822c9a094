import type { Condition, ConditionField } from "../../bridge";
import { Select, TextInput } from "../../kit";
import { useAccounts } from "../../state";
import { newCondition } from "../ruleEdits";
import { FIELDS, operatorLabel, takesValue } from "../vocabulary";

const FIELD_OPTIONS = Object.entries(FIELDS).map(([field, { label }]) => ({ value: field as ConditionField, label }));

interface ConditionControlsProps {
  condition: Condition;
  onChange: (condition: Condition) => void;
}

function ValueControl({ condition, onChange }: ConditionControlsProps) {
  const accounts = useAccounts().map(({ id, displayName }) => ({ value: id, label: displayName }));
  const control = {
    required: true,
    value: condition.value,
    onChange: (value: string) => onChange({ ...condition, value }),
  };
  switch (condition.field) {
    case "account":
      return (
        <Select aria-label="Compte" options={[{ value: "", label: "Choisir un compte…" }, ...accounts]} {...control} />
      );
    case "date":
      return <TextInput aria-label="Date" type="date" {...control} />;
    case "size":
      return (
        <>
          <TextInput aria-label="Taille en Ko" type="number" min={0} step="any" {...control} />
          <abbr>Ko</abbr>
        </>
      );
    default:
      return <TextInput aria-label="Valeur" {...control} />;
  }
}

export function ConditionControls({ condition, onChange }: ConditionControlsProps) {
  const { field, operator } = condition;
  return (
    <>
      <Select
        aria-label="Champ"
        // A rule names its accounts apart; only older rules test the account in a condition.
        options={FIELD_OPTIONS.filter(({ value }) => value !== "account" || field === "account")}
        value={field}
        onChange={(chosen) => onChange(newCondition(chosen))}
      />
      <Select
        aria-label="Opérateur"
        options={FIELDS[field].operators.map((value) => ({ value, label: operatorLabel(field, value) }))}
        value={operator}
        onChange={(chosen) => onChange({ ...condition, operator: chosen })}
      />
      {takesValue(condition) && <ValueControl condition={condition} onChange={onChange} />}
    </>
  );
}
