import { ChevronLeft, ChevronRight } from "lucide-react";
import { type KeyboardEvent, useLayoutEffect, useRef, useState } from "react";
import { IconButton } from "../../kit";
import { monthText, weekdayAndDateText } from "../../records";
import { dayMarks } from "../grid/dayMarks";
import { addMonths, DAY_NAMES, dayKey, monthGrid } from "../time/days";
import type { ShownPeriod } from "../view/useShownPeriod";
import { steppedDay } from "./dayKeys";
import styles from "./MiniCalendar.module.css";

export function MiniCalendar({ period, today }: { period: ShownPeriod; today: Date }) {
  // Browsing holds only as long as the agenda stays where it was.
  const [browsed, setBrowsed] = useState({ from: period.anchor, month: period.anchor });
  const month = browsed.from === period.anchor ? browsed.month : period.anchor;
  const browse = (count: number) => setBrowsed({ from: period.anchor, month: addMonths(month, count) });
  const shownDays = new Set(period.mode === "week" ? period.days.map(dayKey) : []);
  const days = monthGrid(month);
  const focus = useDayFocus(days, month, shownDays, today);

  const onKeyDown = (event: KeyboardEvent) => {
    const day = steppedDay(focus.day, event.key);
    if (!day) return;
    // The arrows would otherwise change the agenda's period.
    event.preventDefault();
    event.stopPropagation();
    if (day.getMonth() !== month.getMonth()) setBrowsed({ from: period.anchor, month: day });
    focus.moveTo(day);
  };

  return (
    <div className={styles.calendar}>
      <header className={styles.header}>
        <h2 className={styles.month}>{monthText(month)}</h2>
        <IconButton small icon={ChevronLeft} label="Mois précédent" onClick={() => browse(-1)} />
        <IconButton small icon={ChevronRight} label="Mois suivant" onClick={() => browse(1)} />
      </header>
      <div className={styles.days} ref={focus.container} onKeyDown={onKeyDown}>
        {DAY_NAMES.map((name) => (
          <span key={name} className={styles.initial} aria-hidden>
            {name[0]}
          </span>
        ))}
        {days.map((day) => (
          <button
            key={dayKey(day)}
            type="button"
            className={styles.day}
            aria-label={weekdayAndDateText(day)}
            tabIndex={dayKey(day) === dayKey(focus.day) ? 0 : -1}
            data-day={dayKey(day)}
            onFocus={() => focus.settleOn(day)}
            data-shown={shownDays.has(dayKey(day)) || undefined}
            {...dayMarks(day, today, month)}
            onClick={() => period.goTo(day)}
          >
            <span>{day.getDate()}</span>
          </button>
        ))}
      </div>
    </div>
  );
}

/** Tab reaches one day of the grid, and the keys of a date picker move among them. */
function useDayFocus(days: readonly Date[], month: Date, shownDays: ReadonlySet<string>, today: Date) {
  const container = useRef<HTMLDivElement>(null);
  const [chosen, setChosen] = useState<{ day: Date; moved: boolean }>();
  const inGrid = (day: Date | undefined) => day && days.some((each) => dayKey(each) === dayKey(day));
  const day =
    [chosen?.day, days.find((each) => shownDays.has(dayKey(each))), today].find(inGrid) ??
    new Date(month.getFullYear(), month.getMonth(), 1);

  useLayoutEffect(() => {
    if (!chosen?.moved) return;
    container.current?.querySelector<HTMLElement>(`[data-day="${dayKey(chosen.day)}"]`)?.focus();
  }, [chosen]);
  return {
    container,
    day,
    moveTo: (next: Date) => setChosen({ day: next, moved: true }),
    // A day reached by the pointer becomes the one that Tab comes back to.
    settleOn: (focused: Date) => {
      if (dayKey(focused) !== dayKey(day)) setChosen({ day: focused, moved: false });
    },
  };
}
