import { expect, it, vi } from "vitest";
import { deleteLabel, labelKeyword, labelsOf, labelStore, messageKey, messageRow, saveLabel, setLocalLabel } from ".";
import { sampleSummary } from "./mailSamples";

it.each([
  ["Réunion (urgent)", [], "reunion__urgent_"],
  ["$Junk", [], "velmor_junk"],
  ["Important", [], "velmor_important"],
  ["Projets", ["PROJETS", "projets_2"], "projets_3"],
  ["***", [], "___"],
  [" ", [], "etiquette"],
])("makes a keyword of %j", (name, inUse, keyword) => {
  expect(labelKeyword(name, inUse)).toBe(keyword);
});

it("knows a message in another folder by its Message-ID only", () => {
  const keyIn = (path: string, messageId: string | null) =>
    messageKey(messageRow(1, "a", path, 1, sampleSummary(1, { messageId })));
  expect(keyIn("INBOX", "m@x")).toBe(keyIn("Archive", "m@x"));
  expect(keyIn("INBOX", null)).not.toBe(keyIn("Archive", null));
});

it("follows a label from its creation to its deletion", () => {
  const stored = new Map<string, string>();
  vi.stubGlobal("localStorage", { setItem: stored.set.bind(stored) });
  const onServer = messageRow(1, "a", "INBOX", 1, sampleSummary(1, { keywords: ["$Forwarded", "ECOLE", "$label4"] }));
  const onlyHere = messageRow(2, "a", "INBOX", 1, sampleSummary(2));
  const shown = () => [onServer, onlyHere].map((row) => labelsOf(row, labelStore.get()));

  const { id } = saveLabel({ name: " École ", color: "rouge" });
  setLocalLabel([onServer, onlyHere], "ecole", true);
  expect(saveLabel({ id, name: "Collège", color: "#AABBCC" })).toMatchObject({ keyword: "ecole", color: "#aabbcc" });
  expect(shown()).toMatchObject([
    [{ name: "Collège", local: false }, { name: "À faire" }],
    [{ name: "Collège", local: true }],
  ]);

  deleteLabel(id);
  expect(shown()).toMatchObject([[{ name: "ECOLE", color: "#7b8794", unknown: true }, { name: "À faire" }], []]);
  expect(Object.fromEntries(stored)).toEqual({
    "velmor.desktop.mailLabels": "[]",
    "velmor.desktop.mailLabelsLocal": "{}",
  });
});
