import { Menu, useStore } from "../../kit";
import { DeleteFolderDialog } from "../folders/DeleteFolderDialog";
import { FolderColourDialog } from "../folders/FolderColourDialog";
import { folderMenu } from "../folders/folderMenu";
import { CreateFolderDialog, RenameFolderDialog } from "../folders/FolderNameDialog";
import { MoveDialog } from "../folders/MoveDialog";
import { HistoryDialog } from "../history/HistoryDialog";
import { LabelManager } from "../labels/LabelManager";
import { LabelPicker } from "../labels/LabelPicker";
import { messageMenu } from "../list/messageMenu";
import { TrashDialog } from "../TrashDialog";
import type { MailVisit } from "./MailVisit";
import type { MailDialog } from "./overlays";

function OpenDialog({ visit, dialog }: { visit: MailVisit; dialog: MailDialog }) {
  const { browser } = visit;
  const close = () => visit.dialog.set(null);
  switch (dialog.kind) {
    case "trash":
      return (
        <TrashDialog count={dialog.ids.size} onConfirm={() => browser.move(dialog.ids, "trash")} onClose={close} />
      );
    case "move":
      return (
        <MoveDialog ids={dialog.ids} onPick={(folderId) => browser.move(dialog.ids, { folderId })} onClose={close} />
      );
    case "labelPicker":
      return <LabelPicker ids={dialog.ids} onClose={close} />;
    case "labelManager":
      return <LabelManager onClose={close} />;
    case "createFolder":
      return (
        <CreateFolderDialog browser={browser} accountId={dialog.accountId} parent={dialog.parent} onClose={close} />
      );
    case "renameFolder":
      return <RenameFolderDialog browser={browser} folder={dialog.folder} onClose={close} />;
    case "deleteFolder":
      return <DeleteFolderDialog folder={dialog.folder} onClose={close} />;
    case "folderColour":
      return <FolderColourDialog folder={dialog.folder} onClose={close} />;
    case "history":
      return <HistoryDialog targets={dialog.folders} onClose={close} />;
  }
}

/** The menu or the dialog that is open over the view. */
export function MailOverlays({ visit }: { visit: MailVisit }) {
  const menu = useStore(visit.menu);
  const dialog = useStore(visit.dialog);
  return (
    <>
      {menu && (
        <Menu
          x={menu.x}
          y={menu.y}
          items={menu.kind === "folder" ? folderMenu(visit, menu.folder) : messageMenu(visit)}
          onClose={() => visit.menu.set(null)}
        />
      )}
      {dialog && <OpenDialog visit={visit} dialog={dialog} />}
    </>
  );
}
