import { RotateCcw } from "lucide-react";
import { Button, kicker, Notice, Segmented, Splitter, useStore } from "../kit";
import { useDavData } from "../state";
import styles from "./DashboardView.module.css";
import { ContactsPanel } from "./directory/ContactsPanel";
import { type Arrangement, DEFAULT_LAYOUT, isDefaultLayout, isWide, PANEL_IDS, panelLength } from "./frame/layout";
import { PANELS } from "./frame/PanelFrame";
import { useSplit } from "./frame/useSplit";
import { dashboardLayout, panelsMemory } from "./memory";
import { MessagesPanel } from "./messages/MessagesPanel";
import { AgendaPanel } from "./week/AgendaPanel";

const PANEL_CHOICES = PANEL_IDS.map((id) => ({ value: id, label: PANELS[id].title }));

function resetLayout(): void {
  dashboardLayout.set(DEFAULT_LAYOUT);
  panelsMemory.change({ maximised: null });
}

function Header({ wide, chosen, maximised }: Arrangement) {
  const untouched = useStore(dashboardLayout, isDefaultLayout) && maximised === null;
  return (
    <header className={styles.header} data-drag-region>
      <h1 className={kicker} data-drag-region>
        Tableau de bord
      </h1>
      {!wide && (
        <Segmented
          label="Panneau affiché"
          options={PANEL_CHOICES}
          value={chosen}
          onChange={(panel) => panelsMemory.change({ chosen: panel })}
        />
      )}
      <Button
        small
        variant="quiet"
        icon={RotateCcw}
        title={untouched ? "La disposition est déjà celle d’origine." : undefined}
        disabled={untouched}
        onClick={resetLayout}
      >
        Réinitialiser la disposition
      </Button>
    </header>
  );
}

function DavErrors() {
  const { errors } = useDavData();
  if (errors.length === 0) return null;
  return (
    <Notice variant="banner" tone="danger">
      {errors.join(" ")}
    </Notice>
  );
}

/** Messages on the left, the week and the contacts on the right. */
export function DashboardView() {
  const columns = useSplit("messages", "width");
  const rows = useSplit("agenda", "height");
  const arrangement = { ...useStore(panelsMemory), wide: isWide(columns.length) };
  const resizable = arrangement.wide && arrangement.maximised === null;

  return (
    <>
      <Header {...arrangement} />
      <DavErrors />
      <div ref={columns.ref} className={styles.columns}>
        <div className={styles.first} style={{ flexBasis: panelLength("messages", columns.share, arrangement) }}>
          <MessagesPanel arrangement={arrangement} />
        </div>
        {resizable && <Splitter keyboard label="Largeur de Messages et de la colonne droite" onMove={columns.move} />}
        <div ref={rows.ref} className={styles.rest}>
          <div className={styles.first} style={{ flexBasis: panelLength("agenda", rows.share, arrangement) }}>
            <AgendaPanel arrangement={arrangement} />
          </div>
          {resizable && (
            <Splitter
              keyboard
              orientation="horizontal"
              label="Hauteur de l’Agenda et des Contacts"
              onMove={rows.move}
            />
          )}
          <ContactsPanel arrangement={arrangement} />
        </div>
      </div>
    </>
  );
}
