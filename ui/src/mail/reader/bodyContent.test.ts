import { expect, it } from "vitest";
import { paragraphsOf, sizedDocument } from "./bodyContent";

it("sizes the text of a document in its head only, and only away from the normal level", () => {
  const html = "<head></head><body title='</head>'>";
  expect(sizedDocument(html, 0)).toBe(html);
  expect(sizedDocument(html, 2)).toBe("<head><style>body{font-size:17px}</style></head><body title='</head>'>");
});

it("cuts a text at blank lines, whatever its line ends", () => {
  expect(paragraphsOf("Bonjour,\r\n\r\n\r\nÀ demain\r\nJeanne")).toEqual(["Bonjour,", "À demain\nJeanne"]);
});
