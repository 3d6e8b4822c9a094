import { Check, Paperclip, Save, Send } from "lucide-react";
import { type ChangeEvent, useRef } from "react";
import { Button, IconButton } from "../../kit";
import type { PaneProps } from "./paneProps";

const SEND_LABELS = { editing: "Envoyer", sending: "Envoi…", sent: "Envoyé" };

export function ComposeActions({ composition, state }: PaneProps) {
  const picker = useRef<HTMLInputElement>(null);
  const { phase } = state.send;
  const disabled = phase !== "editing";
  const attachPicked = ({ target }: ChangeEvent<HTMLInputElement>) => {
    composition.attach([...(target.files ?? [])]);
    // Or picking the same file again would report nothing.
    target.value = "";
  };
  return (
    <>
      <input ref={picker} type="file" multiple hidden onChange={attachPicked} />
      <IconButton
        icon={Paperclip}
        label="Joindre un fichier"
        disabled={disabled}
        onClick={() => picker.current?.click()}
      />
      <IconButton
        icon={Save}
        label="Enregistrer le brouillon (⌘S)"
        disabled={disabled}
        onClick={() => void composition.save()}
      />
      <Button
        variant="primary"
        icon={phase === "sent" ? Check : Send}
        title="Envoyer (⌘↩)"
        busy={phase === "sending"}
        disabled={disabled}
        onClick={() => void composition.send()}
      >
        {SEND_LABELS[phase]}
      </Button>
    </>
  );
}
