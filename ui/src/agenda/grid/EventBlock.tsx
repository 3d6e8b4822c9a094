import { Layers } from "lucide-react";
import { useAppearance } from "../../appearance";
import { clamp, classes } from "../../kit";
import { startTime } from "../events/eventTexts";
import { timePart } from "../time/occurrences";
import type { ShownEvent } from "../events/shownEvents";
import type { PlacedEvent } from "../time/layout";
import type { Agenda } from "../view/useAgenda";
import styles from "./EventBlock.module.css";
import { EventButton } from "./EventButton";
import { linesIn, slotBox } from "./geometry";
import { WordTitle } from "./WordTitle";

// The pixels that a block needs for its second and third lines.
const HEIGHT_FOR_TIME = 36;
const HEIGHT_FOR_CALENDARS = 50;

/** A timed event of the week, which says as much as its size allows. */
export function EventBlock({ agenda, placed }: { agenda: Agenda; placed: PlacedEvent<ShownEvent> }) {
  const { displayLevel } = useAppearance();
  const box = slotBox(placed, displayLevel);
  const { event } = placed;
  const alone = placed.columns === 1;
  const showsTime = box.height >= HEIGHT_FOR_TIME;
  const showsCalendars = box.height >= HEIGHT_FOR_CALENDARS && event.alsoIn.length > 0;
  const compact = !alone || !showsTime;
  const lines = linesIn(box.height, displayLevel) - Number(showsCalendars);
  const titleLines = clamp(lines - Number(showsTime), 1, compact ? 2 : 3);
  return (
    <EventButton agenda={agenda} event={event} className={classes(styles.block, compact && styles.compact)} style={box}>
      <WordTitle className={styles.title} text={event.title} lines={titleLines} />
      {showsTime && (
        <span className={styles.detail} style={{ WebkitLineClamp: Math.max(lines - titleLines, 1) }}>
          <span className={styles.moment}>
            {startTime(event)}
            {alone && <span className={styles.end}> – {timePart(event.occurrenceEnd)}</span>}
          </span>
          {alone && event.location && ` · ${event.location}`}
        </span>
      )}
      {showsCalendars && (
        <span className={styles.detail}>
          <Layers size="0.85em" /> {event.alsoIn.length + 1} agendas
        </span>
      )}
    </EventButton>
  );
}
