import { Upload } from "lucide-react";
import { type ChangeEvent, useRef } from "react";
import { errorText } from "../../bridge";
import { Button } from "../../kit";

const MAX_FILE_BYTES = 1_048_576;

export interface RulesFile {
  name: string;
  content: string;
}

interface ImportButtonProps {
  disabled: boolean;
  onRead: (file: RulesFile) => void;
  /** With an empty text when a new file is chosen. */
  onError: (text: string) => void;
}

export function ImportButton({ disabled, onRead, onError }: ImportButtonProps) {
  const chooser = useRef<HTMLInputElement>(null);

  const read = ({ target }: ChangeEvent<HTMLInputElement>) => {
    const file = target.files?.[0];
    target.value = "";
    if (!file) return;
    if (file.size > MAX_FILE_BYTES) {
      return onError("Ce fichier est trop volumineux pour être un fichier de règles (1 Mo au plus).");
    }
    onError("");
    file.text().then(
      (content) => onRead({ name: file.name, content }),
      (failure) => onError(errorText(failure)),
    );
  };

  return (
    <>
      <input ref={chooser} type="file" hidden accept=".json,application/json" onChange={read} />
      <Button icon={Upload} disabled={disabled} onClick={() => chooser.current?.click()}>
        Importer
      </Button>
    </>
  );
}
