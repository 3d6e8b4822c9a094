import type { MouseEvent } from "react";
import { clamp } from "../../kit";
import { weekdayAndDateText } from "../../records";
import { layoutDayWithOverflow } from "../time/layout";
import { eventsOfDay, type HourRange } from "../time/occurrences";
import type { Agenda } from "../view/useAgenda";
import { dayMarks } from "./dayMarks";
import { EventBlock } from "./EventBlock";
import { OverflowChip } from "./OverflowChip";
import styles from "./WeekGrid.module.css";

const MAX_COLUMNS = 2;

function NowLine({ now, hours }: { now: Date; hours: HourRange }) {
  const hour = now.getHours() + now.getMinutes() / 60;
  if (hour < hours.start || hour > hours.end) return null;
  return <div className={styles.now} style={{ top: `calc(${hour - hours.start} * var(--hour-height))` }} />;
}

/** The timed events of one day. */
export function DayColumn({ agenda, day, hours }: { agenda: Agenda; day: Date; hours: HourRange }) {
  const { placed, overflow } = layoutDayWithOverflow(eventsOfDay(agenda.events, day), hours, MAX_COLUMNS, day);
  const marks = dayMarks(day, agenda.now);

  const createAtPointer = ({ target, currentTarget, clientY }: MouseEvent) => {
    if (target !== currentTarget) return;
    const { top, height } = currentTarget.getBoundingClientRect();
    const hour = hours.start + Math.floor(((clientY - top) / height) * (hours.end - hours.start));
    agenda.create(day, clamp(hour, hours.start, hours.end - 1));
  };

  return (
    <div
      role="group"
      aria-label={weekdayAndDateText(day)}
      className={styles.column}
      title="Double-cliquer pour créer un événement"
      {...marks}
      onDoubleClick={createAtPointer}
    >
      {placed.map((slot) => (
        <EventBlock key={slot.event.id} agenda={agenda} placed={slot} />
      ))}
      {overflow.map((slot) => (
        <OverflowChip key={slot.top} agenda={agenda} slot={slot} />
      ))}
      {marks["data-today"] && <NowLine now={agenda.now} hours={hours} />}
    </div>
  );
}
