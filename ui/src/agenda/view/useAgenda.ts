import { useMemo, useState } from "react";
import { copyText, notify, usePolling, useStore } from "../../kit";
import { useDavData } from "../../state";
import { calendarVisibility } from "../events/calendars";
import { detailsText } from "../events/eventTexts";
import { isEditable, type ShownEvent, shownEvents } from "../events/shownEvents";
import { useEventEditing } from "../events/useEventEditing";
import { weekdayOrFriday, WORKING_DAYS } from "../time/days";
import { byStart, hourRange, overlapsDays } from "../time/occurrences";
import { useEventSelection } from "./useEventSelection";
import { useShownPeriod, weekendSetting } from "./useShownPeriod";

const CLOCK_INTERVAL_MS = 60_000;

type Overlay = { kind: "menu"; x: number; y: number } | { kind: "deletion"; events: ShownEvent[] };

function useNow(): Date {
  const [now, setNow] = useState(() => new Date());
  usePolling(() => setNow(new Date()), CLOCK_INTERVAL_MS);
  return now;
}

/** The events of the days on show, by start, and the hours that they need whatever the search. */
function useEventsOnShow(days: readonly Date[], query: string) {
  const { events, calendars } = useDavData();
  const visibility = useStore(calendarVisibility);
  return useMemo(() => {
    const inPeriod = events.filter((event) => overlapsDays(event, days));
    return {
      events: shownEvents(inPeriod, calendars, visibility, query).sort(byStart),
      hours: hourRange(shownEvents(inPeriod, calendars, visibility), days),
    };
  }, [events, calendars, visibility, days, query]);
}

/** Everything that lives while the agenda is shown, and what its parts can ask for. */
export function useAgenda() {
  const now = useNow();
  const period = useShownPeriod();
  const [query, setQuery] = useState("");
  const { events, hours } = useEventsOnShow(period.days, query);
  const selection = useEventSelection(events);
  const editing = useEventEditing(() => selection.select(null));
  const [overlay, setOverlay] = useState<Overlay | null>(null);

  const create = (day: Date, hour: number) => {
    if (editing.canCreate) selection.select(null);
    editing.create(day, hour);
  };
  const createNow = () => {
    const today = new Date();
    create(period.showWeekend ? today : weekdayOrFriday(today), today.getHours());
  };
  const toggleWeekend = () => {
    const workingDays = period.days.slice(0, WORKING_DAYS);
    if (!selection.events.some((event) => overlapsDays(event, workingDays))) selection.select(null);
    weekendSetting.set(!period.showWeekend);
  };
  const openMenu = (id: number, x: number, y: number) => {
    if (!selection.ids.has(id)) selection.select(id);
    setOverlay({ kind: "menu", x, y });
  };
  const deleteSelected = () => {
    if (selection.events.some(isEditable)) setOverlay({ kind: "deletion", events: selection.events });
    else if (selection.events.length > 0) notify("Ces événements sont dans un agenda en lecture seule.");
  };

  return {
    now,
    period,
    query,
    setQuery,
    events,
    hours,
    selection,
    editing,
    overlay,
    create,
    createNow,
    toggleWeekend,
    openMenu,
    deleteSelected,
    copySelected: () => copyText(detailsText(selection.events), "Informations copiées."),
    /** A menu closes after its item has run, and must leave open the dialog that the item asked for. */
    closeOverlay: (kind: Overlay["kind"]) => setOverlay((open) => (open?.kind === kind ? null : open)),
  };
}

export type Agenda = ReturnType<typeof useAgenda>;
