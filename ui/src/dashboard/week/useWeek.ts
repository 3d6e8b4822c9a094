import { useEffect, useMemo, useRef } from "react";
import { calendarVisibility, dayKey, periodOf, shownEvents, weekDays } from "../../agenda";
import { usePolling, useStore } from "../../kit";
import { DAV_REFRESH_INTERVAL_MS, type Period, refreshDav, useAccounts, useDavData } from "../../state";
import { agendaMemory } from "../memory";
import { weekBanners } from "./weekBanners";

export type Week = ReturnType<typeof useWeek>;

/** The contacts panel relies on this refresh too: only a change of week leaves the address books out. */
function useRefresh({ start, end }: Period): void {
  usePolling(() => void refreshDav("both", start, end), DAV_REFRESH_INTERVAL_MS, useAccounts());
  const refreshed = useRef(start);
  useEffect(() => {
    if (refreshed.current !== start) void refreshDav("calendar", start, end);
    refreshed.current = start;
  }, [start, end]);
}

/** The week on show, kept in step with the servers. */
export function useWeek() {
  const { anchor, day, eventId } = useStore(agendaMemory);
  const { events, calendars } = useDavData();
  const visibility = useStore(calendarVisibility);
  const shown = useMemo(() => shownEvents(events, calendars, visibility), [events, calendars, visibility]);
  const today = new Date();
  const days = weekDays(anchor ?? today);
  useRefresh(periodOf(days));

  const inWeek = (wanted: Date | null) => days.find((each) => wanted && dayKey(each) === dayKey(wanted));
  const layout = weekBanners(shown, days);
  const drawn = [...layout.banners.map(({ event }) => event), ...layout.columns.flat()];
  return {
    ...layout,
    days,
    /** One of `days`, like `focusDay`; absent in another week. */
    today: inWeek(today),
    focusDay: inWeek(day) ?? inWeek(today) ?? days[0] ?? today,
    events: drawn,
    selected: drawn.find(({ id }) => id === eventId),
  };
}
