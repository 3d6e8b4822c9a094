import { Note, Notice } from "../kit";

const distinct = (texts: readonly string[]) => [...new Set(texts)].filter(Boolean);

/** Each distinct text that is not empty, as an error. */
export function ErrorLines({ texts }: { texts: readonly string[] }) {
  return distinct(texts).map((text) => (
    <Notice key={text} tone="danger" variant="plain">
      {text}
    </Notice>
  ));
}

export function NoteLines({ texts }: { texts: readonly string[] }) {
  return distinct(texts).map((text) => <Note key={text}>{text}</Note>);
}
