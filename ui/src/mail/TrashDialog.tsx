import { ConfirmDialog } from "../kit";

interface TrashDialogProps {
  count: number;
  onConfirm: () => void;
  /** Called however the dialog ends. */
  onClose: () => void;
}

export function TrashDialog({ count, onConfirm, onClose }: TrashDialogProps) {
  const confirm = () => {
    onClose();
    onConfirm();
  };
  return (
    <ConfirmDialog
      title={count > 1 ? `Mettre ${count} messages à la corbeille ?` : "Mettre ce message à la corbeille ?"}
      confirmLabel="Mettre à la corbeille"
      onConfirm={confirm}
      onCancel={onClose}
    >
      <p>
        {count > 1
          ? "Ils restent récupérables dans la Corbeille du compte."
          : "Il reste récupérable dans la Corbeille du compte."}
      </p>
    </ConfirmDialog>
  );
}
