import { FilePen } from "lucide-react";
import { useState } from "react";
import { Button, Notice } from "../../kit";
import { DraftsDialog } from "./DraftsDialog";
import { draftsSentence } from "./draftTexts";
import { type Drafts, useDrafts } from "./useDrafts";

/** Rendered only while there are drafts, so the dialog goes with the last of them. */
function StoredDrafts({ drafts }: { drafts: Drafts }) {
  const [showsList, setShowsList] = useState(false);
  const show = (
    <Button small onClick={() => setShowsList(true)}>
      Afficher
    </Button>
  );
  return (
    <>
      <Notice variant="box" icon={FilePen} actions={show}>
        {draftsSentence(drafts.list)}
      </Notice>
      {showsList && <DraftsDialog drafts={drafts} onClose={() => setShowsList(false)} />}
    </>
  );
}

/** Tells the main window of the drafts stored on this computer. */
export function DraftsNotice() {
  const drafts = useDrafts();
  if (drafts.list.length > 0) return <StoredDrafts drafts={drafts} />;
  if (!drafts.error) return null;
  return (
    <Notice variant="box" tone="danger">
      Brouillons locaux indisponibles : {drafts.error}
    </Notice>
  );
}
