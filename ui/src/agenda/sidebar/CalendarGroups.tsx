import { ChevronDown, CircleAlert, Lock } from "lucide-react";
import type { DavCalendar } from "../../bridge";
import { Button, Checkbox, classes, kicker, settingStore, useStore } from "../../kit";
import { useDavData } from "../../state";
import {
  calendarColours,
  calendarDisplayName,
  calendarVisibility,
  isCalendarShown,
  showCalendars,
} from "../events/calendars";
import tint from "../events/tint.module.css";
import styles from "./CalendarGroups.module.css";

const OWN = "Mes agendas";
const SHARED = "Agendas partagés";

const sharedGroupOpen = settingStore(`agendaSection.${SHARED}`, (stored) => stored !== false);
const frenchOrder = new Intl.Collator("fr-FR");

const labelOf = ({ name, shared }: DavCalendar) => calendarDisplayName(name, shared);

function CalendarMark({ calendar: { error, readOnly } }: { calendar: DavCalendar }) {
  if (error) return <CircleAlert className={styles.error} size="0.93rem" role="img" aria-label={`Erreur : ${error}`} />;
  return readOnly && <Lock className={styles.lock} size="0.87rem" role="img" aria-label="Lecture seule" />;
}

function CalendarRow({ calendar, shown }: { calendar: DavCalendar; shown: boolean }) {
  const { calendars } = useDavData();
  const { id, name, error } = calendar;
  return (
    <li
      className={classes(tint.tinted, styles.row)}
      style={calendarColours(calendars, id)}
      title={error ? `${name} — ${error}` : name}
    >
      <Checkbox
        className={styles.choice}
        label={labelOf(calendar)}
        color="var(--tint-mark)"
        checked={shown}
        onChange={(checked) => showCalendars([calendar], checked)}
      />
      <CalendarMark calendar={calendar} />
    </li>
  );
}

interface GroupProps {
  title: string;
  calendars: DavCalendar[];
  open?: boolean;
  /** Makes the title a button that folds the group. */
  onToggle?: () => void;
}

function Group({ title, calendars, open = true, onToggle }: GroupProps) {
  const visibility = useStore(calendarVisibility);
  if (calendars.length === 0) return null;
  const shown = calendars.filter((calendar) => isCalendarShown(calendar, visibility));
  const allShown = shown.length === calendars.length;
  const sorted = [...calendars].sort((a, b) => frenchOrder.compare(labelOf(a), labelOf(b)));
  return (
    <section aria-label={title}>
      <header className={styles.header}>
        {onToggle ? (
          <button type="button" className={classes(kicker, styles.fold)} aria-expanded={open} onClick={onToggle}>
            {title}
            <ChevronDown size="0.87rem" />
          </button>
        ) : (
          <h2 className={kicker}>{title}</h2>
        )}
        <span className={styles.count}>
          {shown.length}/{calendars.length}
        </span>
        <Button small variant="quiet" onClick={() => showCalendars(calendars, !allShown)}>
          {allShown ? "Aucun" : "Tout"}
        </Button>
      </header>
      {open && (
        <ul>
          {sorted.map((calendar) => (
            <CalendarRow key={calendar.id} calendar={calendar} shown={shown.includes(calendar)} />
          ))}
        </ul>
      )}
    </section>
  );
}

/** The user's own calendars, then the shared ones, each to be shown or hidden. */
export function CalendarGroups() {
  const { calendars } = useDavData();
  const open = useStore(sharedGroupOpen);
  return (
    <>
      <Group title={OWN} calendars={calendars.filter(({ shared }) => !shared)} />
      <Group
        title={SHARED}
        calendars={calendars.filter(({ shared }) => shared)}
        open={open}
        onToggle={() => sharedGroupOpen.set(!open)}
      />
    </>
  );
}
