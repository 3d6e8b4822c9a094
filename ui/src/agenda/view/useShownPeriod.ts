import { useMemo, useState } from "react";
import { settingStore, usePolling, useStore } from "../../kit";
import { DAV_REFRESH_INTERVAL_MS, handOver, refreshDav, useAccounts } from "../../state";
import { addDays, addMonths, monthGrid, periodOf, weekDays, WORKING_DAYS } from "../time/days";

export type AgendaMode = "week" | "month";

export const weekendSetting = settingStore("agendaShowWeekend", (stored) => stored !== false);

export interface ShownPeriod {
  mode: AgendaMode;
  /** The day whose week or month is on show. */
  anchor: Date;
  /** The days of the grid. */
  days: Date[];
  showWeekend: boolean;
  setMode: (mode: AgendaMode) => void;
  goTo: (day: Date) => void;
  step: (direction: 1 | -1) => void;
  openWeek: (day: Date) => void;
  refresh: () => void;
}

/** The week or month on show, whose events are kept synchronised. */
export function useShownPeriod(): ShownPeriod {
  const [mode, setMode] = useState<AgendaMode>("week");
  const [anchor, goTo] = useState(() => handOver.get().day ?? new Date());
  const showWeekend = useStore(weekendSetting);
  const allDays = useMemo(() => (mode === "week" ? weekDays(anchor) : monthGrid(anchor)), [mode, anchor]);
  const days = useMemo(
    () => (mode === "week" && !showWeekend ? allDays.slice(0, WORKING_DAYS) : allDays),
    [mode, showWeekend, allDays],
  );

  const { start, end } = periodOf(allDays);
  const refresh = () => void refreshDav("calendar", start, end);
  // The view may be shown before the accounts are loaded.
  const accountIds = useAccounts().map(({ id }) => id);
  usePolling(refresh, DAV_REFRESH_INTERVAL_MS, [start, end, ...accountIds].join());

  return {
    mode,
    anchor,
    days,
    showWeekend,
    setMode,
    goTo,
    step: (direction) => goTo((day) => (mode === "week" ? addDays(day, 7 * direction) : addMonths(day, direction))),
    openWeek: (day) => {
      goTo(day);
      setMode("week");
    },
    refresh,
  };
}
