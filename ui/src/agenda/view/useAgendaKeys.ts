import { useKeyDown } from "../../kit";
import { isEditableTarget } from "../../records";
import type { Agenda } from "./useAgenda";

function commandsFor(event: KeyboardEvent, agenda: Agenda): Record<string, () => void> {
  const { period, selection, editing, deleteSelected } = agenda;
  if (editing.form || event.altKey || isEditableTarget(event.target)) return {};
  if (event.ctrlKey || event.metaKey) return { a: selection.selectAll };
  return {
    arrowleft: () => period.step(-1),
    arrowright: () => period.step(1),
    t: () => period.goTo(new Date()),
    w: () => period.setMode("week"),
    m: () => period.setMode("month"),
    escape: () => selection.select(null),
    backspace: deleteSelected,
    delete: deleteSelected,
  };
}

export function useAgendaKeys(agenda: Agenda): void {
  useKeyDown((event) => {
    const command = commandsFor(event, agenda)[event.key.toLowerCase()];
    if (!command) return;
    event.preventDefault();
    command();
  });
}
