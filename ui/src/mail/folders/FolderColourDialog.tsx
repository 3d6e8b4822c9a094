import { Button, Dialog, Note, useStore } from "../../kit";
import { type FolderRow, labelStore, setFolderColour } from "../../records";
import { ColourSwatches } from "../labels/ColourSwatches";

export function FolderColourDialog({ folder, onClose }: { folder: FolderRow; onClose: () => void }) {
  const colour = useStore(labelStore, (state) => state.folderColors[folder.id]);
  const title = `Couleur de « ${folder.label} »`;
  const actions = (
    <>
      <Button disabled={!colour} onClick={() => setFolderColour(folder.id, null)}>
        Couleur par défaut
      </Button>
      <Button variant="primary" onClick={onClose}>
        Terminé
      </Button>
    </>
  );
  return (
    <Dialog title={title} actions={actions} onConfirm={onClose} onCancel={onClose}>
      <ColourSwatches label={title} value={colour} onChange={(chosen) => setFolderColour(folder.id, chosen)} />
      <Note>La couleur s’affiche dans la liste des dossiers de cet ordinateur.</Note>
    </Dialog>
  );
}
