import { Copy, CopyPlus, FolderInput, Info, Pencil, Trash2 } from "lucide-react";
import type { MenuItem } from "../../kit";
import { counted } from "../../records";
import { READ_ONLY_CALENDAR } from "../events/eventTexts";
import { isEditable, type ShownEvent } from "../events/shownEvents";
import type { Agenda } from "./useAgenda";

const disabledIf = (disabled: boolean, reason: string) => (disabled ? { disabled, hint: reason } : {});

const MOVE: MenuItem = {
  label: "Déplacer vers un autre agenda",
  icon: FolderInput,
  shortcut: "Indisponible",
  hint: "Non disponible : le déplacement entre agendas n’est pas encore pris en charge par le moteur CalDAV.",
  disabled: true,
  onSelect: () => undefined,
};

function itemsForOne(event: ShownEvent, { editing, selection }: Agenda): MenuItem[] {
  return [
    { label: "Ouvrir les détails", icon: Info, onSelect: () => selection.select(event.id) },
    {
      label: "Modifier",
      icon: Pencil,
      onSelect: () => editing.edit(event),
      ...disabledIf(event.readOnly, READ_ONLY_CALENDAR),
    },
    {
      label: "Dupliquer",
      icon: CopyPlus,
      onSelect: () => editing.duplicate(event),
      ...disabledIf(!editing.canCreate, "Aucun agenda modifiable."),
    },
  ];
}

/** The context menu of the selected events. */
export function eventMenu(agenda: Agenda): MenuItem[] {
  const [first, ...others] = agenda.selection.events;
  const editable = agenda.selection.events.filter(isEditable).length;
  const copy = { label: "Copier les informations", icon: Copy, onSelect: agenda.copySelected };
  const remove = (label: string) => ({
    label,
    icon: Trash2,
    danger: true,
    onSelect: agenda.deleteSelected,
    ...disabledIf(editable === 0, READ_ONLY_CALENDAR),
  });
  if (first && others.length === 0) return [...itemsForOne(first, agenda), copy, "separator", remove("Supprimer…")];
  return [copy, MOVE, "separator", remove(`Supprimer ${counted(editable, "événement")}…`)];
}
