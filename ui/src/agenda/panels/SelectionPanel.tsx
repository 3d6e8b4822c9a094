import { Copy, Trash2 } from "lucide-react";
import { Button } from "../../kit";
import { READ_ONLY_CALENDAR } from "../events/eventTexts";
import { isEditable } from "../events/shownEvents";
import type { Agenda } from "../view/useAgenda";
import { SidePanel } from "./SidePanel";
import panel from "./SidePanel.module.css";

export function SelectionPanel({ agenda, className }: { agenda: Agenda; className?: string }) {
  const { selection, copySelected, deleteSelected } = agenda;
  const locked = !selection.events.some(isEditable);
  const actions = (
    <>
      <Button icon={Copy} onClick={copySelected}>
        Copier les informations
      </Button>
      <Button
        variant="danger"
        icon={Trash2}
        disabled={locked}
        title={locked ? READ_ONLY_CALENDAR : undefined}
        onClick={deleteSelected}
      >
        Supprimer
      </Button>
    </>
  );
  return (
    <SidePanel
      label="Sélection d’événements"
      heading="Sélection"
      close={{ label: "Annuler la sélection (Échap)", onClick: () => selection.select(null) }}
      actions={actions}
      className={className}
    >
      <h2 className={panel.title}>{selection.events.length} événements</h2>
    </SidePanel>
  );
}
