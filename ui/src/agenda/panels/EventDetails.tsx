import { CalendarDays, Clock, Layers, Lock, type LucideIcon, MapPin, Pencil, Repeat, Text, Trash2 } from "lucide-react";
import type { ReactNode } from "react";
import { Button, Notice } from "../../kit";
import { calendarDisplayName } from "../events/calendars";
import { durationText, eventDate, READ_ONLY_CALENDAR, timeRange } from "../events/eventTexts";
import type { ShownEvent } from "../events/shownEvents";
import tint from "../events/tint.module.css";
import styles from "./EventDetails.module.css";
import { SidePanel } from "./SidePanel";
import panel from "./SidePanel.module.css";

interface EventDetailsProps {
  event: ShownEvent;
  onClose: () => void;
  onEdit: () => void;
  /** Without it, deleting is not offered. */
  onDelete?: () => void;
  className?: string;
}

function Fact({ icon: Icon, children }: { icon: LucideIcon; children: ReactNode }) {
  return (
    <li className={styles.fact}>
      <Icon size="1rem" strokeWidth={1.9} />
      <p>{children}</p>
    </li>
  );
}

function Facts({ event }: { event: ShownEvent }) {
  const alsoIn = event.alsoIn.map((name) => calendarDisplayName(name, true)).join(", ");
  return (
    <ul className={styles.facts} data-selectable>
      <Fact icon={CalendarDays}>{eventDate(event)}</Fact>
      {!event.allDay && (
        <Fact icon={Clock}>
          {timeRange(event)} <span className={styles.duration}>{durationText(event)}</span>
        </Fact>
      )}
      {event.recurring && <Fact icon={Repeat}>Événement récurrent</Fact>}
      {event.location && <Fact icon={MapPin}>{event.location}</Fact>}
      {event.memo && <Fact icon={Text}>{event.memo}</Fact>}
      {alsoIn && <Fact icon={Layers}>Aussi dans : {alsoIn}</Fact>}
    </ul>
  );
}

export function EventDetails({ event, onClose, onEdit, onDelete, className }: EventDetailsProps) {
  const heading = (
    <>
      <span className={tint.dot} style={event.colours} />
      {event.calendarLabel}
    </>
  );
  const actions = event.readOnly ? (
    <Notice variant="plain" icon={Lock}>
      {event.calendarShared ? "Agenda partagé : lecture seule." : READ_ONLY_CALENDAR}
    </Notice>
  ) : (
    <>
      <Button icon={Pencil} onClick={onEdit}>
        Modifier
      </Button>
      {onDelete && (
        <Button variant="danger" icon={Trash2} onClick={onDelete}>
          Supprimer
        </Button>
      )}
    </>
  );
  return (
    <SidePanel
      label="Détail de l’événement"
      heading={heading}
      close={{ label: "Fermer (Échap)", onClick: onClose }}
      actions={actions}
      className={className}
    >
      <h2 className={panel.title} data-selectable>
        {event.title}
      </h2>
      <Facts event={event} />
    </SidePanel>
  );
}
