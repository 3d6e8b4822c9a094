const NORMAL_TEXT_SIZE = 15;

/** The sanitised document of a message, with its text at the size of the display level. */
export function sizedDocument(html: string, displayLevel: number): string {
  if (displayLevel === 0) return html;
  return html.replace("</head>", `<style>body{font-size:${NORMAL_TEXT_SIZE + displayLevel}px}</style></head>`);
}

export function paragraphsOf(text: string): string[] {
  return text.replaceAll("\r\n", "\n").split(/\n{2,}/);
}
