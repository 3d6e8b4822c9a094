import { expect, it } from "vitest";
import { paragraphsOf, shownText, sizedDocument } from "./bodyContent";

it("sizes the text of a document in its head only, and only away from the normal level", () => {
  const html = "<head></head><body title='</head>'>";
  expect(sizedDocument(html, 0)).toBe(html);
  expect(sizedDocument(html, 2)).toBe("<head><style>body{font-size:17px}</style></head><body title='</head>'>");
});

it("cuts a text at blank lines, whatever its line ends", () => {
  expect(paragraphsOf("Bonjour,\r\n\r\n\r\nÀ demain\r\nJeanne")).toEqual(["Bonjour,", "À demain\nJeanne"]);
});

it("shows as much text as the page lays out quickly, with places to break in runs that no line holds", () => {
  expect(shownText("Bonjour,\n\nÀ demain")).toEqual({ paragraphs: [["Bonjour,"], ["À demain"]], cut: false });
  const run = "é".repeat(64);
  expect(shownText(`${run}${run}😀 ${run}`).paragraphs).toEqual([[run, run, `😀 ${run}`]]);

  // Cut in the middle of the last character, which goes whole.
  const long = shownText(`${"mot ".repeat(32_767)}abc😀`);
  expect(long.cut).toBe(true);
  expect(long.paragraphs[0]?.join("")).toBe(`${"mot ".repeat(32_767)}abc`);
});
