import { Paperclip, Trash2 } from "lucide-react";
import { useState } from "react";
import { type DraftSummary, openComposeWindow } from "../../bridge";
import { Button, Card, ConfirmDialog, Dialog, IconButton, Notice, Row } from "../../kit";
import { counted } from "../../records";
import { useAccounts } from "../../state";
import styles from "./DraftsDialog.module.css";
import { draftDetails } from "./draftTexts";
import type { Drafts } from "./useDrafts";

interface DraftRowProps {
  draft: DraftSummary;
  onResume: () => void;
  onDelete: () => Promise<void>;
}

function DraftRow({ draft, onResume, onDelete }: DraftRowProps) {
  const accounts = useAccounts();
  const [confirming, setConfirming] = useState(false);
  const name = draft.subject || "sans objet";
  const detail = (
    <>
      {draftDetails(draft, accounts)}
      {draft.attachments > 0 && (
        <span className={styles.attachments}>
          <Paperclip size="0.87rem" />
          {counted(draft.attachments, "pièce", "jointe")}
        </span>
      )}
    </>
  );
  return (
    <Row title={draft.subject || "(Sans objet)"} detail={detail}>
      <Button onClick={onResume}>Reprendre</Button>
      <IconButton icon={Trash2} label={`Supprimer le brouillon ${name}`} onClick={() => setConfirming(true)} />
      {confirming && (
        <ConfirmDialog
          title={`Supprimer le brouillon « ${name} » ?`}
          confirmLabel="Supprimer"
          onCancel={() => setConfirming(false)}
          onConfirm={() => {
            setConfirming(false);
            void onDelete();
          }}
        >
          <p>Ce brouillon n’existe que sur cet ordinateur : il ne pourra pas être récupéré.</p>
        </ConfirmDialog>
      )}
    </Row>
  );
}

export function DraftsDialog({ drafts, onClose }: { drafts: Drafts; onClose: () => void }) {
  const resume = ({ id, mode, subject }: DraftSummary) => {
    onClose();
    openComposeWindow({ mode, draftId: id, subject });
  };
  return (
    <Dialog
      wide
      title="Brouillons sur cet ordinateur"
      onCancel={onClose}
      actions={<Button onClick={onClose}>Fermer</Button>}
    >
      {drafts.error && <Notice tone="danger">{drafts.error}</Notice>}
      <Card>
        {drafts.list.map((draft) => (
          <DraftRow
            key={draft.id}
            draft={draft}
            onResume={() => resume(draft)}
            onDelete={() => drafts.remove(draft.id)}
          />
        ))}
      </Card>
    </Dialog>
  );
}
