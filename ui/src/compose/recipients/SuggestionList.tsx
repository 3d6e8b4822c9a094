import { Users } from "lucide-react";
import type { DraftGroup } from "../../bridge";
import { Avatar } from "../../kit";
import { avatarColour, counted, initialsOf, labelWords, listName } from "../../records";
import styles from "./SuggestionList.module.css";
import type { ContactSuggestion, Suggestion } from "./suggestions";

function ContactEntry({ contact, address, label }: ContactSuggestion) {
  const kind = contact.emails.length > 1 ? ` · ${labelWords(label, "email")}` : "";
  return (
    <>
      <Avatar initials={initialsOf(contact.displayName || address)} color={avatarColour(contact.id)} size={2} />
      <span className={styles.name}>{listName(contact) || address}</span>
      <span className={styles.detail}>{address + kind}</span>
    </>
  );
}

function GroupEntry({ name, members }: DraftGroup) {
  return (
    <>
      <span className={styles.groupIcon}>
        <Users size="1rem" />
      </span>
      <span className={styles.name}>{`${name} (${members.length})`}</span>
      <span className={styles.detail}>
        Groupe · {members.length > 0 ? counted(members.length, "adresse") : "aucune adresse valide"}
      </span>
    </>
  );
}

interface SuggestionListProps {
  id: string;
  suggestions: readonly Suggestion[];
  highlighted: number;
  onHighlight: (position: number) => void;
  onTake: (suggestion: Suggestion) => void;
}

function keepInView(option: HTMLElement | null) {
  option?.scrollIntoView({ block: "nearest" });
}

export function SuggestionList({ id, suggestions, highlighted, onHighlight, onTake }: SuggestionListProps) {
  return (
    // A press must leave the focus in the input, which would otherwise commit its half-typed text.
    <ul
      id={id}
      role="listbox"
      aria-label="Suggestions"
      className={styles.list}
      onMouseDown={(event) => event.preventDefault()}
    >
      {suggestions.map((suggestion, position) => (
        <li
          key={position}
          id={`${id}-${position}`}
          ref={position === highlighted ? keepInView : undefined}
          role="option"
          aria-selected={position === highlighted}
          className={styles.option}
          onMouseMove={() => onHighlight(position)}
          onMouseDown={() => onTake(suggestion)}
        >
          {suggestion.kind === "group" ? <GroupEntry {...suggestion.group} /> : <ContactEntry {...suggestion} />}
        </li>
      ))}
    </ul>
  );
}
