import { ChevronDown, ChevronUp } from "lucide-react";
import { type CSSProperties, useLayoutEffect, useRef, useState } from "react";
import { useAppearance } from "../../appearance";
import { Button, kicker } from "../../kit";
import { DAY_NAMES, dayKey, weekdayIndex } from "../time/days";
import { eventsOfDay, type HourRange } from "../time/occurrences";
import type { Agenda } from "../view/useAgenda";
import { DayColumn } from "./DayColumn";
import { dayMarks } from "./dayMarks";
import { EventChip } from "./EventButton";
import { hourHeight } from "./geometry";
import styles from "./WeekGrid.module.css";

/** The day names and the all-day row. */
function WeekHeader({ agenda }: { agenda: Agenda }) {
  const { period, events, now } = agenda;
  return (
    <div className={styles.header}>
      <span className={styles.allDayLabel}>journée</span>
      {period.days.map((day) => (
        <div key={dayKey(day)} className={styles.dayHeader} {...dayMarks(day, now)}>
          <p className={styles.date}>
            <span className={kicker}>{DAY_NAMES[weekdayIndex(day)]}</span>
            <span className={styles.number}>{day.getDate()}</span>
          </p>
          <div className={styles.allDay}>
            {eventsOfDay(events, day).map(
              (event) => event.allDay && <EventChip key={event.id} agenda={agenda} event={event} />,
            )}
          </div>
        </div>
      ))}
    </div>
  );
}

function HourLabels({ hours: { start, end } }: { hours: HourRange }) {
  const hours = Array.from({ length: end - start }, (_, index) => start + index);
  return (
    <div className={styles.hours} aria-hidden>
      {hours.map((hour) => (
        <span key={hour}>{hour > 0 && `${hour}:00`}</span>
      ))}
    </div>
  );
}

export function WeekGrid({ agenda }: { agenda: Agenda }) {
  const { days } = agenda.period;
  const [asked, setAsked] = useState<HourRange>({ start: 24, end: 0 });
  const hours = { start: Math.min(agenda.hours.start, asked.start), end: Math.max(agenda.hours.end, asked.end) };

  const scroller = useRef<HTMLElement>(null);
  const addedLastHour = useRef(false);
  useLayoutEffect(() => {
    scroller.current?.scrollTo(0, addedLastHour.current ? scroller.current.scrollHeight : 0);
    addedLastHour.current = false;
  }, [days.length, hours.start, hours.end]);

  const showEarlier = () => setAsked({ ...asked, start: hours.start - 1 });
  const showLater = () => {
    addedLastHour.current = true;
    setAsked({ ...asked, end: hours.end + 1 });
  };

  const sizes = { "--days": days.length, "--hour-height": `${hourHeight(useAppearance().displayLevel)}px` };
  return (
    <section ref={scroller} className={styles.week} style={sizes as CSSProperties} aria-label="Défilement des horaires">
      <WeekHeader agenda={agenda} />
      {hours.start > 0 && (
        <Button small variant="quiet" className={styles.widen} icon={ChevronUp} onClick={showEarlier}>
          Afficher {hours.start - 1}:00
        </Button>
      )}
      <div className={styles.body}>
        <HourLabels hours={hours} />
        {days.map((day) => (
          <DayColumn key={dayKey(day)} agenda={agenda} day={day} hours={hours} />
        ))}
      </div>
      {hours.end < 24 && (
        <Button small variant="quiet" className={styles.widen} icon={ChevronDown} onClick={showLater}>
          Afficher {hours.end}:00
        </Button>
      )}
    </section>
  );
}
