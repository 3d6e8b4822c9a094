const NORMAL_TEXT_SIZE = 15;

/** As much text as the page lays out quickly, in characters, as the core bounds a message's document. */
const MOST_SHOWN_TEXT = 128 * 1024;
/** A run without a space longer than this costs the page many times a line of words: it is given places to break. */
const LONGEST_UNBROKEN_RUN = 64;

/** The sanitised document of a message, with its text at the size of the display level. */
export function sizedDocument(html: string, displayLevel: number): string {
  if (displayLevel === 0) return html;
  return html.replace("</head>", `<style>body{font-size:${NORMAL_TEXT_SIZE + displayLevel}px}</style></head>`);
}

export function paragraphsOf(text: string): string[] {
  return text.replaceAll("\r\n", "\n").split(/\n{2,}/);
}

/** A message's text as the reader shows it: its paragraphs, each in pieces between which a line may break. */
export interface ShownText {
  paragraphs: string[][];
  /** Whether the text goes on past what is shown. */
  cut: boolean;
}

export function shownText(text: string): ShownText {
  const cut = text.length > MOST_SHOWN_TEXT;
  // Never half a character.
  const shown = cut ? text.slice(0, MOST_SHOWN_TEXT).replace(/[\uD800-\uDBFF]$/, "") : text;
  const unbroken = new RegExp(`\\S{${LONGEST_UNBROKEN_RUN}}(?=\\S)`, "gu");
  const paragraphs = paragraphsOf(shown).map((paragraph) => paragraph.replace(unbroken, "$&\0").split("\0"));
  return { paragraphs, cut };
}
