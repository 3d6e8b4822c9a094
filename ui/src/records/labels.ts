import type { MessageRow } from "./messageRow";
import { searchText } from "./searchText";

/** A name and a colour that the user gave to an IMAP keyword. */
export interface Label {
  readonly id: string;
  readonly name: string;
  readonly color: string;
  readonly keyword: string;
}

/** A label as a message shows it. */
export interface MessageLabel extends Omit<Label, "id"> {
  /** Kept on this computer, not on the server. */
  readonly local: boolean;
  /** A keyword that no label stands for. */
  readonly unknown: boolean;
}

export interface LabelState {
  readonly labels: readonly Label[];
  /** By folder id. */
  readonly folderColors: Readonly<Record<string, string>>;
  /** The keywords of messages whose server keeps none, by `messageKey`. */
  readonly localLabels: Readonly<Record<string, readonly string[]>>;
}

export const LABEL_COLOURS = [
  "#d64545",
  "#e8833a",
  "#d9a514",
  "#5a9e3a",
  "#2f9e8f",
  "#2f80c8",
  "#5b5bd6",
  "#9b51c9",
  "#cc4b8c",
  "#8a6d52",
  "#6b7a8c",
] as const;

export const UNKNOWN_LABEL_COLOUR = "#7b8794";
const MAX_KEYWORD_LENGTH = 48;

/** Keywords that mail programs commonly set, with their customary meaning. */
const DEFAULT_LABELS: readonly Omit<Label, "id">[] = [
  { keyword: "$label1", name: "Important", color: "#d64545" },
  { keyword: "$label2", name: "Travail", color: "#e8833a" },
  { keyword: "$label3", name: "Personnel", color: "#5a9e3a" },
  { keyword: "$label4", name: "À faire", color: "#2f80c8" },
  { keyword: "$label5", name: "Plus tard", color: "#9b51c9" },
];

/** Keywords that record a state for programs, not a label for people. */
const HIDDEN_KEYWORDS = new Set([
  "$important",
  "$forwarded",
  "$mdnsent",
  "$junk",
  "$notjunk",
  "junk",
  "nonjunk",
  "notjunk",
  "$phishing",
  "$submitpending",
  "$submitted",
  "$hasattachment",
  "$hasnoattachment",
  "$istrusted",
]);

/** IMAP keywords ignore letter case. */
export function sameKeyword(a: string, b: string): boolean {
  return a.toLowerCase() === b.toLowerCase();
}

/** The keywords with `keyword` present once, or absent. */
export function withKeyword(keywords: readonly string[], keyword: string, present: boolean): readonly string[] {
  const others = keywords.filter((other) => !sameKeyword(other, keyword));
  if (!present) return others;
  return others.length === keywords.length ? [...keywords, keyword] : keywords;
}

/** A valid IMAP keyword for a new label, which neither has a meaning of its own nor is in use. */
export function labelKeyword(name: string, inUse: readonly string[]): string {
  const atom = searchText(name)
    .trim()
    .replace(/[^!-~]+/g, "_")
    .replace(/[(){%*\\\]"]/g, "_")
    .replace(/^\$+/, "")
    .slice(0, MAX_KEYWORD_LENGTH);
  const reserved = HIDDEN_KEYWORDS.has(atom) || HIDDEN_KEYWORDS.has(`$${atom}`);
  const stem = reserved ? `velmor_${atom}` : atom || "etiquette";
  const taken = new Set(inUse.map((keyword) => keyword.toLowerCase()));
  let keyword = stem;
  for (let suffix = 2; taken.has(keyword); suffix++) keyword = `${stem}_${suffix}`;
  return keyword;
}

function hash(text: string): string {
  let h1 = 2166136261;
  let h2 = 2654435769;
  for (let index = 0; index < text.length; index++) {
    const unit = text.charCodeAt(index);
    h1 = Math.imul(h1 ^ unit, 16777619);
    h2 = Math.imul(h2 ^ unit, 2246822507);
  }
  return (h1 >>> 0).toString(36) + (h2 >>> 0).toString(36);
}

/** Names a message in the local labels. By its Message-ID when it has one, so that its labels follow a move. */
export function messageKey({ accountId, folderId, messageId, remoteReference }: MessageRow): string {
  const parts = messageId ? [accountId, messageId] : [folderId, remoteReference.uidValidity ?? "", remoteReference.uid];
  return hash(parts.join("\0"));
}

function messageLabel(labels: readonly Label[], keyword: string, local: boolean): MessageLabel | null {
  const matches = (label: { keyword: string }) => sameKeyword(label.keyword, keyword);
  const known = labels.find(matches) ?? DEFAULT_LABELS.find(matches);
  if (known) return { keyword, name: known.name, color: known.color, local, unknown: false };
  if (HIDDEN_KEYWORDS.has(keyword.toLowerCase())) return null;
  return { keyword, name: keyword, color: UNKNOWN_LABEL_COLOUR, local, unknown: true };
}

/** The labels that a message shows: those of the server, then those kept on this computer. */
export function labelsOf(row: MessageRow, { labels, localLabels }: LabelState): MessageLabel[] {
  const keywords = [...row.keywords, ...(localLabels[messageKey(row)] ?? [])];
  return keywords.flatMap((keyword, index) => {
    const repeated = keywords.findIndex((other) => sameKeyword(other, keyword)) < index;
    return repeated ? [] : (messageLabel(labels, keyword, index >= row.keywords.length) ?? []);
  });
}
