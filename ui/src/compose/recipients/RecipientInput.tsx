import { type ComponentProps, type KeyboardEvent, useId, useMemo, useState } from "react";
import type { RecipientField } from "../../bridge";
import { commit, type RecipientLine, withoutLastChip } from "./lines";
import { SuggestionList } from "./SuggestionList";
import { suggest, type Suggestion, type SuggestionIndex, takeSuggestion } from "./suggestions";

export interface LineProps {
  field: RecipientField;
  line: RecipientLine;
  onEdit: (change: (line: RecipientLine) => RecipientLine) => void;
}

interface RecipientInputProps extends LineProps, Pick<ComponentProps<"input">, "id" | "autoFocus" | "className"> {
  index: SuggestionIndex;
}

/** Where an address is typed, with the contacts and groups that it suggests. */
export function RecipientInput({ field, line, onEdit, index, ...input }: RecipientInputProps) {
  const listId = useId();
  const [position, setPosition] = useState(0);
  const [dismissed, setDismissed] = useState(false);
  const suggestions = useMemo(() => (dismissed ? [] : suggest(index, line, field)), [dismissed, index, line, field]);
  const count = suggestions.length;
  const highlighted = Math.min(position, count - 1);

  const take = (suggestion: Suggestion) => onEdit((current) => takeSuggestion(current, suggestion));
  const type = (typed: string) => {
    setPosition(0);
    setDismissed(false);
    onEdit((current) => ({ ...current, typed }));
  };
  const actionOf = ({ key }: KeyboardEvent): (() => void) | undefined => {
    const suggestion = suggestions[highlighted];
    if (suggestion) {
      if (key === "Escape") return () => setDismissed(true);
      if (key === "ArrowDown") return () => setPosition((highlighted + 1) % count);
      if (key === "ArrowUp") return () => setPosition((highlighted + count - 1) % count);
      return key === "Enter" || key === "Tab" ? () => take(suggestion) : undefined;
    }
    if (["Enter", ",", ";"].includes(key)) return () => onEdit(commit);
    return key === "Backspace" && !line.typed ? () => onEdit(withoutLastChip) : undefined;
  };
  const handleKey = (event: KeyboardEvent) => {
    // With a modifier the key is one of the window's shortcuts.
    const action = event.ctrlKey || event.metaKey || event.nativeEvent.isComposing ? undefined : actionOf(event);
    if (action) event.preventDefault();
    action?.();
  };

  return (
    <>
      <input
        role="combobox"
        aria-autocomplete="list"
        aria-expanded={count > 0}
        aria-controls={listId}
        aria-activedescendant={count > 0 ? `${listId}-${highlighted}` : undefined}
        autoComplete="off"
        spellCheck={false}
        value={line.typed}
        onChange={(event) => type(event.target.value)}
        onKeyDown={handleKey}
        onBlur={() => onEdit(commit)}
        {...input}
      />
      {count > 0 && (
        <SuggestionList
          id={listId}
          suggestions={suggestions}
          highlighted={highlighted}
          onHighlight={setPosition}
          onTake={take}
        />
      )}
    </>
  );
}
