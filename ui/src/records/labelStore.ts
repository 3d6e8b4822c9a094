import { onSettingChanged, readSetting, writeSetting } from "../bridge";
import { createStore } from "../kit";
import { type Label, LABEL_COLOURS, labelKeyword, type LabelState, messageKey, withKeyword } from "./labels";
import type { MessageRow } from "./messageRow";

const SETTINGS = { labels: "mailLabels", folderColors: "folderColors", localLabels: "mailLabelsLocal" } as const;

function readPart<Part extends keyof LabelState>(part: Part, current: LabelState): LabelState[Part] {
  const stored = readSetting(SETTINGS[part], current[part]);
  const usable = typeof stored === "object" && stored !== null && Array.isArray(stored) === (part === "labels");
  return usable ? stored : current[part];
}

function readAll(current: LabelState): LabelState {
  return {
    labels: readPart("labels", current),
    folderColors: readPart("folderColors", current),
    localLabels: readPart("localLabels", current),
  };
}

/** The labels and folder colours of this computer, kept in step with the other windows. */
export const labelStore = createStore(readAll({ labels: [], folderColors: {}, localLabels: {} }));

onSettingChanged(() => labelStore.set(readAll(labelStore.get())));

function save(changes: Partial<LabelState>): void {
  for (const [part, value] of Object.entries(changes)) writeSetting(SETTINGS[part as keyof LabelState], value);
  labelStore.set({ ...labelStore.get(), ...changes });
}

function validColour(colour: string | null): string | undefined {
  return colour && /^#[0-9a-f]{6}$/i.test(colour) ? colour.toLowerCase() : undefined;
}

/** Renames and recolours the label of that id, or adds one. A label keeps its keyword for good. */
export function saveLabel(fields: { id?: string; name: string; color: string }): Label {
  const { labels } = labelStore.get();
  const name = fields.name.trim();
  const color = validColour(fields.color) ?? LABEL_COLOURS[0];
  const existing = labels.find(({ id }) => id === fields.id);
  const keywords = labels.map(({ keyword }) => keyword);
  const label = existing
    ? { ...existing, name, color }
    : { id: crypto.randomUUID(), name, color, keyword: labelKeyword(name, keywords) };
  save({ labels: existing ? labels.map((other) => (other === existing ? label : other)) : [...labels, label] });
  return label;
}

function withLocalKeyword(keys: readonly string[], keyword: string, present: boolean): LabelState["localLabels"] {
  const localLabels = { ...labelStore.get().localLabels };
  for (const key of keys) {
    const keywords = withKeyword(localLabels[key] ?? [], keyword, present);
    if (keywords.length > 0) localLabels[key] = keywords;
    else delete localLabels[key];
  }
  return localLabels;
}

/** Forgets a label on this computer. Its keyword stays on the messages of the server. */
export function deleteLabel(id: string): void {
  const { labels, localLabels } = labelStore.get();
  const label = labels.find((other) => other.id === id);
  if (!label) return;
  save({
    labels: labels.filter((other) => other !== label),
    localLabels: withLocalKeyword(Object.keys(localLabels), label.keyword, false),
  });
}

export function setLocalLabel(rows: readonly MessageRow[], keyword: string, on: boolean): void {
  if (rows.length > 0) save({ localLabels: withLocalKeyword(rows.map(messageKey), keyword, on) });
}

/** Anything but a colour gives the folder its default back. */
export function setFolderColour(folderId: string, colour: string | null): void {
  const { [folderId]: previous, ...others } = labelStore.get().folderColors;
  const valid = validColour(colour);
  if (valid !== previous) save({ folderColors: valid ? { ...others, [folderId]: valid } : others });
}

export function moveFolderColour(oldId: string, newId: string): void {
  const { [oldId]: colour, ...others } = labelStore.get().folderColors;
  if (colour && oldId !== newId) save({ folderColors: { ...others, [newId]: colour } });
}
