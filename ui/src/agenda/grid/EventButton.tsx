import type { CSSProperties, ReactNode } from "react";
import { classes } from "../../kit";
import { pickModifiers } from "../../records";
import { eventTooltip, startTime } from "../events/eventTexts";
import type { ShownEvent } from "../events/shownEvents";
import tint from "../events/tint.module.css";
import type { Agenda } from "../view/useAgenda";
import styles from "./EventButton.module.css";

interface EventProps {
  agenda: Agenda;
  event: ShownEvent;
}

interface EventButtonProps extends EventProps {
  className?: string;
  style?: CSSProperties;
  children: ReactNode;
}

/** An event of a grid, in its calendar's colours: a click selects it, a right click opens its menu. */
export function EventButton({ agenda, event, className, style, children }: EventButtonProps) {
  return (
    <button
      type="button"
      className={classes(tint.tinted, styles.event, className)}
      style={{ ...event.colours, ...style }}
      title={eventTooltip(event)}
      aria-pressed={agenda.selection.ids.has(event.id)}
      onClick={(click) => agenda.selection.pick(event.id, pickModifiers(click))}
      onContextMenu={(click) => {
        click.preventDefault();
        agenda.openMenu(event.id, click.clientX, click.clientY);
      }}
    >
      {children}
    </button>
  );
}

/** The dot, the start time and the title, for a line of a list. */
export function EventLine({ event }: { event: ShownEvent }) {
  return (
    <span className={styles.line}>
      <span className={tint.dot} style={event.colours} />
      {!event.allDay && <span className={styles.time}>{startTime(event)}</span>}
      <span className={styles.title}>{event.title}</span>
    </span>
  );
}

/** An event on one line, filled when it takes the whole day. */
export function EventChip({ agenda, event }: EventProps) {
  return (
    <EventButton agenda={agenda} event={event} className={classes(styles.chip, !event.allDay && styles.bare)}>
      <EventLine event={event} />
    </EventButton>
  );
}
