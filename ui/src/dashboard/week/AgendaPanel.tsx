import { ChevronLeft, ChevronRight, Plus } from "lucide-react";
import { useRef } from "react";
import {
  addDays,
  calendarVisibility,
  EventDetails,
  EventEditor,
  isCalendarShown,
  isoWeek,
  NO_WRITABLE_CALENDAR,
  useEventEditing,
  weekRangeLabel,
} from "../../agenda";
import { Button, EmptyState, IconButton, useStore } from "../../kit";
import { accountState, handOverTo, useDavData } from "../../state";
import { SettingsButton } from "../frame/NoAccount";
import { PanelFrame, type PanelProps } from "../frame/PanelFrame";
import { focusSelectedRow } from "../frame/rowFocus";
import { agendaMemory } from "../memory";
import styles from "./AgendaPanel.module.css";
import { useWeek, type Week } from "./useWeek";
import { WeekGrid } from "./WeekGrid";

const NEW_EVENT_HOUR = 9;
const SYNCHRONISING = "Synchronisation des agendas…";

interface WeekProps {
  week: Week;
  onCreate: (day: Date) => void;
}

function Tools({ week: { today, focusDay }, canCreate, onCreate }: WeekProps & { canCreate: boolean }) {
  const shift = (days: number) => agendaMemory.change({ anchor: addDays(focusDay, days) });
  return (
    <>
      <div className={styles.arrows}>
        <IconButton small icon={ChevronLeft} label="Semaine précédente" onClick={() => shift(-7)} />
        <IconButton small icon={ChevronRight} label="Semaine suivante" onClick={() => shift(7)} />
      </div>
      <Button
        small
        title={today && "La semaine affichée est déjà la semaine en cours."}
        disabled={today !== undefined}
        onClick={() => agendaMemory.change({ anchor: null })}
      >
        Aujourd’hui
      </Button>
      <span className={styles.range} title={weekRangeLabel(focusDay)}>
        {weekRangeLabel(focusDay)}
      </span>
      <IconButton
        small
        icon={Plus}
        label={canCreate ? "Nouvel événement" : NO_WRITABLE_CALENDAR}
        disabled={!canCreate}
        onClick={() => onCreate(focusDay)}
      />
    </>
  );
}

function Body({ week, onCreate }: WeekProps) {
  const { calendars, busy } = useDavData();
  const { status } = useStore(accountState);
  const visibility = useStore(calendarVisibility);
  if (calendars.length === 0) {
    const title = status === "empty" ? "Aucun compte configuré" : "Aucun agenda disponible";
    if (busy || status === "loading") return <EmptyState title={title} detail={SYNCHRONISING} />;
    return (
      <EmptyState title={title}>
        <SettingsButton>Configurer CalDAV dans les Réglages</SettingsButton>
      </EmptyState>
    );
  }
  if (!calendars.some((calendar) => isCalendarShown(calendar, visibility))) {
    const detail = "Activez un agenda dans la vue Agenda pour voir ses rendez-vous ici.";
    return <EmptyState title="Tous les agendas sont masqués" detail={detail} />;
  }
  return (
    <>
      <WeekGrid week={week} onCreate={onCreate} />
      {week.events.length === 0 && (
        <p className={styles.vacant}>{busy ? SYNCHRONISING : "Aucun rendez-vous cette semaine."}</p>
      )}
    </>
  );
}

export function AgendaPanel({ arrangement }: PanelProps) {
  const week = useWeek();
  const { selected, focusDay } = week;
  const body = useRef<HTMLDivElement>(null);
  const deselect = () => agendaMemory.change({ eventId: null });
  const editing = useEventEditing(deselect);
  const create = (day: Date) => editing.create(day, NEW_EVENT_HOUR);
  const closeDetails = () => {
    if (editing.form) return;
    focusSelectedRow(body.current);
    deselect();
  };

  return (
    <PanelFrame
      id="agenda"
      arrangement={arrangement}
      count={`Semaine ${isoWeek(focusDay)} · ${week.events.length} rendez-vous`}
      tools={<Tools week={week} canCreate={editing.canCreate} onCreate={create} />}
      onOpenView={() => handOverTo("agenda", { day: focusDay })}
      onEscape={closeDetails}
    >
      {/* The sheets cover the week, below the header and tools, which stay in sight. */}
      <div className={styles.stage}>
        <div ref={body} className={styles.body}>
          <Body week={week} onCreate={create} />
        </div>
        {editing.form && <EventEditor className={styles.sheet} editing={editing} />}
        {!editing.form && selected && (
          <EventDetails
            className={styles.sheet}
            event={selected}
            onClose={closeDetails}
            onEdit={() => editing.edit(selected)}
          />
        )}
      </div>
    </PanelFrame>
  );
}
