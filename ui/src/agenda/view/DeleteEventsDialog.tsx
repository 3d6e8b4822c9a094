import { useState } from "react";
import { ConfirmDialog, Note, Notice, notify } from "../../kit";
import { counted } from "../../records";
import { deleteEvents } from "../../state";
import { deletionReport, distinctResources } from "../events/deletion";
import { isEditable, type ShownEvent } from "../events/shownEvents";

interface DeleteEventsDialogProps {
  events: readonly ShownEvent[];
  onDeleted: () => void;
  onClose: () => void;
}

export function DeleteEventsDialog({ events, onDeleted, onClose }: DeleteEventsDialogProps) {
  const [busy, setBusy] = useState(false);
  const editable = events.filter(isEditable);
  const single = editable.length === 1;
  const skipped = events.length - editable.length;

  const confirm = async () => {
    setBusy(true);
    notify(deletionReport(editable, await deleteEvents(distinctResources(editable))));
    onDeleted();
    onClose();
  };

  return (
    <ConfirmDialog
      title={single ? `Supprimer « ${editable[0]?.title} » ?` : `Supprimer ${editable.length} événements ?`}
      confirmLabel={busy ? "Suppression…" : "Supprimer"}
      busy={busy}
      onConfirm={() => void confirm()}
      onCancel={onClose}
    >
      <p>
        {single ? "L’événement sera supprimé du serveur CalDAV." : "Les événements seront supprimés du serveur CalDAV."}
        {" Cette action est définitive."}
      </p>
      {editable.some(({ recurring }) => recurring) && (
        <Notice tone="warning">
          Attention : pour un événement récurrent, toute la série est supprimée, pas seulement cette occurrence.
        </Notice>
      )}
      {skipped > 0 && (
        <Note>
          {counted(skipped, "événement")} d’un agenda en lecture seule {skipped > 1 ? "seront ignorés" : "sera ignoré"}.
        </Note>
      )}
    </ConfirmDialog>
  );
}
