import { Paperclip } from "lucide-react";
import { Checkbox, Chip } from "../../kit";
import { sizeText } from "../../records";
import { originalFiles } from "../session/documents";
import { isEditing } from "../session/state";
import styles from "./Attachments.module.css";
import type { PaneProps } from "./paneProps";

export function Attachments({ composition, state }: PaneProps) {
  const { files, includeOriginalFiles } = state.message;
  const originalNames = originalFiles(state).map((file) => file.name);
  if (files.length === 0 && originalNames.length === 0) return null;

  const detach = (file: File) => composition.edit({ files: files.filter((other) => other !== file) });
  return (
    <fieldset className={styles.attachments} aria-label="Pièces jointes" disabled={!isEditing(state)}>
      {originalNames.length > 0 && (
        <Checkbox
          className={styles.original}
          label={`Pièces jointes d’origine (${originalNames.join(", ")})`}
          checked={includeOriginalFiles}
          onChange={(checked) => composition.edit({ includeOriginalFiles: checked })}
        />
      )}
      {files.map((file, position) => (
        <Chip
          key={position}
          className={styles.file}
          title={file.name}
          remove={{ label: `Retirer ${file.name}`, onClick: () => detach(file) }}
        >
          <Paperclip size="0.9rem" />
          {file.name}
          <span className={styles.size}> · {sizeText(file.size)}</span>
        </Chip>
      ))}
    </fieldset>
  );
}
