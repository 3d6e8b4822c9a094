import { classes, kicker } from "../../kit";
import { counted, weekdayAndDateText } from "../../records";
import { DAY_NAMES, dayKey } from "../time/days";
import { eventsOfDay } from "../time/occurrences";
import type { Agenda } from "../view/useAgenda";
import { dayMarks } from "./dayMarks";
import { EventChip } from "./EventButton";
import styles from "./MonthGrid.module.css";

const EVENTS_PER_DAY = 3;

function DayCell({ agenda, day }: { agenda: Agenda; day: Date }) {
  const { period, now } = agenda;
  const events = eventsOfDay(agenda.events, day);
  const openWeek = () => period.openWeek(day);
  return (
    <div
      role="group"
      aria-label={weekdayAndDateText(day)}
      className={styles.day}
      {...dayMarks(day, now, period.anchor)}
    >
      <div className={styles.top}>
        <button type="button" className={styles.number} title="Afficher la semaine" onClick={openWeek}>
          {day.getDate()}
        </button>
        {events.length > EVENTS_PER_DAY && (
          <button type="button" className={styles.more} onClick={openWeek}>
            + {counted(events.length - EVENTS_PER_DAY, "autre")}
          </button>
        )}
      </div>
      {events.slice(0, EVENTS_PER_DAY).map((event) => (
        <EventChip key={event.id} agenda={agenda} event={event} />
      ))}
    </div>
  );
}

export function MonthGrid({ agenda }: { agenda: Agenda }) {
  return (
    <div className={styles.month}>
      {DAY_NAMES.map((name) => (
        <span key={name} className={classes(kicker, styles.name)}>
          {name}
        </span>
      ))}
      {agenda.period.days.map((day) => (
        <DayCell key={dayKey(day)} agenda={agenda} day={day} />
      ))}
    </div>
  );
}
