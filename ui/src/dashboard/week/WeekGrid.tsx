import type { CSSProperties } from "react";
import { DAY_NAMES, isWeekend, type ShownEvent, startTime, timeRange, tinted, WordTitle } from "../../agenda";
import { classes } from "../../kit";
import { moveAmongRows } from "../frame/rowFocus";
import { agendaMemory } from "../memory";
import type { Week } from "./useWeek";
import styles from "./WeekGrid.module.css";

interface EventButtonProps {
  week: Week;
  event: ShownEvent;
  /** Where it lies among the banners, when it is one. */
  place?: CSSProperties;
}

function EventButton({ week, event, place }: EventButtonProps) {
  return (
    <button
      type="button"
      className={classes(tinted, styles.event, place && styles.banner)}
      style={{ ...event.colours, ...place }}
      title={[event.title, !event.allDay && timeRange(event), event.location].filter(Boolean).join(", ")}
      aria-current={event === week.selected || undefined}
      tabIndex={event === (week.selected ?? week.events[0]) ? 0 : -1}
      data-row
      onClick={() => agendaMemory.change({ eventId: event.id })}
    >
      {!place && <span className={styles.time}>{startTime(event)}</span>}
      <WordTitle className={styles.title} text={event.title} lines={3} />
    </button>
  );
}

/** Seven days side by side: their heads, the banners that span them, then each day's events. */
export function WeekGrid({ week, onCreate }: { week: Week; onCreate: (day: Date) => void }) {
  const { days, banners, columns } = week;
  return (
    <div role="group" aria-label="Semaine affichée" className={styles.week} onKeyDown={moveAmongRows}>
      <div className={styles.heads}>
        {days.map((day, index) => (
          <button
            key={index}
            type="button"
            className={styles.head}
            aria-pressed={day === week.focusDay}
            aria-current={day === week.today ? "date" : undefined}
            data-weekend={isWeekend(day) || undefined}
            onClick={() => agendaMemory.change({ day })}
            onDoubleClick={() => onCreate(day)}
          >
            {DAY_NAMES[index]} <strong>{day.getDate()}</strong>
          </button>
        ))}
      </div>
      <div className={styles.banners}>
        {banners.map(({ event, first, last, lane }) => (
          <EventButton
            key={event.id}
            week={week}
            event={event}
            place={{ gridRow: lane + 1, gridColumn: `${first + 1} / ${last + 2}` }}
          />
        ))}
      </div>
      <div className={styles.columns}>
        {days.map((day, index) => (
          <div
            key={index}
            className={styles.column}
            title="Double-cliquer pour créer un rendez-vous"
            data-weekend={isWeekend(day) || undefined}
            onDoubleClick={({ target, currentTarget }) => target === currentTarget && onCreate(day)}
          >
            {columns[index]?.map((event) => (
              <EventButton key={event.id} week={week} event={event} />
            ))}
          </div>
        ))}
      </div>
    </div>
  );
}
