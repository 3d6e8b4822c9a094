import { useState } from "react";
import { useAppearance } from "../../appearance";
import { classes, kicker, Popover } from "../../kit";
import { pickModifiers } from "../../records";
import { eventTooltip } from "../events/eventTexts";
import type { ShownEvent } from "../events/shownEvents";
import type { OverflowSlot } from "../time/layout";
import type { Agenda } from "../view/useAgenda";
import { EventLine } from "./EventButton";
import { slotBox } from "./geometry";
import styles from "./OverflowChip.module.css";

const LABEL = "Autres événements simultanés";

/** Stands for the events that have no column of their own, and lists them on demand. */
export function OverflowChip({ agenda: { selection }, slot }: { agenda: Agenda; slot: OverflowSlot<ShownEvent> }) {
  const box = slotBox(slot, useAppearance().displayLevel);
  const [opener, setOpener] = useState<DOMRect | null>(null);
  return (
    <>
      <button
        type="button"
        className={styles.chip}
        style={box}
        title={LABEL}
        aria-expanded={opener !== null}
        data-active={slot.events.some(({ id }) => selection.ids.has(id)) || undefined}
        onClick={(click) => setOpener(click.currentTarget.getBoundingClientRect())}
      >
        +{slot.events.length}
      </button>
      {opener && (
        <Popover
          role="dialog"
          aria-label={LABEL}
          className={styles.list}
          x={opener.right + 4}
          y={opener.top}
          onClose={() => setOpener(null)}
        >
          <p className={classes(kicker, styles.heading)}>{LABEL}</p>
          {slot.events.map((event) => (
            <button
              key={event.id}
              type="button"
              className={styles.item}
              title={eventTooltip(event)}
              onClick={(click) => {
                selection.pick(event.id, pickModifiers(click));
                setOpener(null);
              }}
            >
              <EventLine event={event} />
            </button>
          ))}
        </Popover>
      )}
    </>
  );
}
