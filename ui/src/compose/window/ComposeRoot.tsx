import { FileWarning } from "lucide-react";
import { useEffect, useState } from "react";
import { closeCurrentWindow, decodePrefill, errorText, ignoreFailure } from "../../bridge";
import { Button, EmptyState, Notice, Toast } from "../../kit";
import { Composition } from "../session/Composition";
import { newOpening, restoredOpening } from "../session/opening";
import type { Opening } from "../session/state";
import { ComposeWindow } from "./ComposeWindow";
import styles from "./ComposeWindow.module.css";
import { TitleBar } from "./TitleBar";

function DraftOpening({ draftId, onOpened }: { draftId: string; onOpened: (opening: Opening) => void }) {
  const [failure, setFailure] = useState<string>();
  useEffect(() => {
    restoredOpening(draftId).then(onOpened, (error) => setFailure(errorText(error)));
  }, [draftId, onOpened]);
  return (
    <div className={styles.window}>
      <TitleBar title="Brouillon" />
      {failure === undefined ? (
        <Notice variant="banner" busy>
          Ouverture du brouillon…
        </Notice>
      ) : (
        <EmptyState icon={FileWarning} title={`Ce brouillon n’a pas pu être ouvert : ${failure}`}>
          <Button variant="primary" autoFocus onClick={() => void closeCurrentWindow().catch(ignoreFailure)}>
            Fermer
          </Button>
        </EmptyState>
      )}
    </div>
  );
}

function OpenComposition({ opening }: { opening: Opening }) {
  const [composition] = useState(() => new Composition(opening));
  useEffect(() => void composition.load(), [composition]);
  return <ComposeWindow composition={composition} />;
}

/** The whole page of a compose window. `draft` is the parameter of its address. */
export function ComposeRoot({ draft }: { draft: string | null }) {
  const [prefill] = useState(() => decodePrefill(draft));
  const [opening, setOpening] = useState(() => (prefill.draftId ? undefined : newOpening(prefill)));
  return (
    <>
      {opening && <OpenComposition opening={opening} />}
      {!opening && prefill.draftId && <DraftOpening draftId={prefill.draftId} onOpened={setOpening} />}
      <Toast />
    </>
  );
}
