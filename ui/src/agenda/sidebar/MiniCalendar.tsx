import { ChevronLeft, ChevronRight } from "lucide-react";
import { useState } from "react";
import { IconButton } from "../../kit";
import { monthText, weekdayAndDateText } from "../../records";
import { dayMarks } from "../grid/dayMarks";
import { addMonths, DAY_NAMES, dayKey, monthGrid } from "../time/days";
import type { ShownPeriod } from "../view/useShownPeriod";
import styles from "./MiniCalendar.module.css";

export function MiniCalendar({ period, today }: { period: ShownPeriod; today: Date }) {
  // Browsing holds only as long as the agenda stays where it was.
  const [browsed, setBrowsed] = useState({ from: period.anchor, month: period.anchor });
  const month = browsed.from === period.anchor ? browsed.month : period.anchor;
  const browse = (count: number) => setBrowsed({ from: period.anchor, month: addMonths(month, count) });
  const shownDays = new Set(period.mode === "week" ? period.days.map(dayKey) : []);

  return (
    <div className={styles.calendar}>
      <header className={styles.header}>
        <h2 className={styles.month}>{monthText(month)}</h2>
        <IconButton small icon={ChevronLeft} label="Mois précédent" onClick={() => browse(-1)} />
        <IconButton small icon={ChevronRight} label="Mois suivant" onClick={() => browse(1)} />
      </header>
      <div className={styles.days}>
        {DAY_NAMES.map((name) => (
          <span key={name} className={styles.initial} aria-hidden>
            {name[0]}
          </span>
        ))}
        {monthGrid(month).map((day) => (
          <button
            key={dayKey(day)}
            type="button"
            className={styles.day}
            aria-label={weekdayAndDateText(day)}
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
