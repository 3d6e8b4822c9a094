import { ChevronLeft, ChevronRight, Plus, RefreshCw } from "lucide-react";
import { Button, IconButton, kicker, type Option, SearchField, Segmented } from "../../kit";
import { counted, monthText } from "../../records";
import { useDavData } from "../../state";
import { isoWeek, weekRangeLabel } from "../time/days";
import styles from "./AgendaToolbar.module.css";
import type { Agenda } from "./useAgenda";
import type { AgendaMode, ShownPeriod } from "./useShownPeriod";

const MODES: Option<AgendaMode>[] = [
  { value: "week", label: "Semaine" },
  { value: "month", label: "Mois" },
];

const STEP_LABELS = {
  week: { previous: "Semaine précédente (←)", next: "Semaine suivante (→)" },
  month: { previous: "Mois précédent (←)", next: "Mois suivant (→)" },
};

function Heading({ agenda: { period, query, events, selection } }: { agenda: Agenda }) {
  const { mode, anchor, days } = period;
  const facts = [
    mode === "week" ? `Semaine ${isoWeek(anchor)}` : "Vue mensuelle",
    query.trim() && counted(events.length, "résultat"),
    selection.events.length > 1 && `${selection.events.length} sélectionnés`,
  ];
  return (
    <div className={styles.heading} data-drag-region>
      <p className={kicker} data-drag-region>
        {facts.filter(Boolean).join(" · ")}
      </p>
      <h1 className={styles.title} data-drag-region>
        {mode === "week" ? weekRangeLabel(anchor, days.length) : monthText(anchor)}
      </h1>
    </div>
  );
}

function Navigation({ period }: { period: ShownPeriod }) {
  const labels = STEP_LABELS[period.mode];
  return (
    <div className={styles.navigation}>
      <IconButton icon={ChevronLeft} label={labels.previous} onClick={() => period.step(-1)} />
      <Button title="Aujourd’hui (T)" onClick={() => period.goTo(new Date())}>
        Aujourd’hui
      </Button>
      <IconButton icon={ChevronRight} label={labels.next} onClick={() => period.step(1)} />
    </div>
  );
}

export function AgendaToolbar({ agenda }: { agenda: Agenda }) {
  const { busy } = useDavData();
  const { period } = agenda;
  return (
    <header className={styles.toolbar} data-drag-region>
      <Heading agenda={agenda} />
      <div className={styles.display} data-drag-region>
        <SearchField
          className={styles.search}
          placeholder="Rechercher"
          value={agenda.query}
          onChange={agenda.setQuery}
        />
        <Segmented label="Affichage" options={MODES} value={period.mode} onChange={period.setMode} />
        {period.mode === "week" && (
          <Button
            className={styles.weekend}
            aria-label="Samedi et dimanche"
            aria-pressed={period.showWeekend}
            title={period.showWeekend ? "Masquer samedi et dimanche" : "Afficher samedi et dimanche"}
            onClick={agenda.toggleWeekend}
          >
            Sa·Di
          </Button>
        )}
      </div>
      <div className={styles.actions}>
        <Navigation period={period} />
        <Button
          className={styles.create}
          variant="primary"
          icon={Plus}
          title="Nouvel événement"
          aria-label="Nouvel événement"
          disabled={!agenda.editing.canCreate}
          onClick={agenda.createNow}
        >
          <span>Nouvel événement</span>
        </Button>
        <IconButton icon={RefreshCw} label="Synchroniser les agendas" disabled={busy} onClick={period.refresh} />
      </div>
    </header>
  );
}
