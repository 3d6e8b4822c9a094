import { Menu, Notice, useStore } from "../../kit";
import { accountState, useDavData } from "../../state";
import { MonthGrid } from "../grid/MonthGrid";
import { WeekGrid } from "../grid/WeekGrid";
import { EventDetails } from "../panels/EventDetails";
import { EventEditor } from "../panels/EventEditor";
import { SelectionPanel } from "../panels/SelectionPanel";
import { CalendarGroups } from "../sidebar/CalendarGroups";
import { MiniCalendar } from "../sidebar/MiniCalendar";
import { dayKey } from "../time/days";
import { AgendaToolbar } from "./AgendaToolbar";
import styles from "./AgendaView.module.css";
import { DeleteEventsDialog } from "./DeleteEventsDialog";
import { eventMenu } from "./eventMenu";
import { type Agenda, useAgenda } from "./useAgenda";
import { useAgendaKeys } from "./useAgendaKeys";

function StatusLines() {
  const { calendars, busy, errors } = useDavData();
  const loadingAccounts = useStore(accountState, ({ status }) => status === "loading");
  const loading = busy || loadingAccounts;
  return (
    <>
      {errors.length > 0 && (
        <Notice tone="danger" variant="banner">
          {errors.join(" ")}
        </Notice>
      )}
      {loading && (
        <Notice className={styles.progress} variant="plain" busy>
          Synchronisation des agendas…
        </Notice>
      )}
      {!loading && calendars.length === 0 && (
        <Notice variant="banner">
          Aucun agenda CalDAV disponible. Configurez une adresse CalDAV dans Réglages › Comptes.
        </Notice>
      )}
    </>
  );
}

function Panel({ agenda }: { agenda: Agenda }) {
  const { editing, selection } = agenda;
  const [event] = selection.events;
  if (editing.form) return <EventEditor className={styles.panel} editing={editing} />;
  if (selection.events.length > 1) return <SelectionPanel className={styles.panel} agenda={agenda} />;
  if (!event) return null;
  return (
    <EventDetails
      className={styles.panel}
      event={event}
      onClose={() => selection.select(null)}
      onEdit={() => editing.edit(event)}
      onDelete={agenda.deleteSelected}
    />
  );
}

function Overlay({ agenda }: { agenda: Agenda }) {
  const { overlay, selection } = agenda;
  if (!overlay) return null;
  const close = () => agenda.closeOverlay(overlay.kind);
  if (overlay.kind === "menu") return <Menu x={overlay.x} y={overlay.y} items={eventMenu(agenda)} onClose={close} />;
  return <DeleteEventsDialog events={overlay.events} onDeleted={() => selection.select(null)} onClose={close} />;
}

/** The calendars, the week or the month, and the panel of the selection or of the editor. */
export function AgendaView() {
  const agenda = useAgenda();
  const { mode, anchor, days } = agenda.period;
  useAgendaKeys(agenda);
  return (
    <div className={styles.view}>
      <aside className={styles.sidebar} aria-label="Défilement des calendriers">
        <MiniCalendar period={agenda.period} today={agenda.now} />
        <CalendarGroups />
      </aside>
      <div className={styles.main}>
        <AgendaToolbar agenda={agenda} />
        <StatusLines />
        <div className={styles.content}>
          {/* Each week starts afresh, without the hours that the user added to another. */}
          {mode === "week" ? (
            <WeekGrid key={dayKey(days[0] ?? anchor)} agenda={agenda} />
          ) : (
            <MonthGrid agenda={agenda} />
          )}
          <Panel agenda={agenda} />
        </div>
      </div>
      <Overlay agenda={agenda} />
    </div>
  );
}
