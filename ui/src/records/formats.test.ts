import { expect, it } from "vitest";
import {
  avatarColour,
  bareAddress,
  dateGroup,
  fullDate,
  historySince,
  initialsOf,
  listDate,
  messageInitials,
  sizeText,
} from ".";

// The day after the clocks went forward: yesterday had 23 hours.
const NOW = new Date("2026-03-30T00:30");

it.each([
  ["2026-03-30T00:05", "00:05", "Aujourd’hui"],
  ["2026-03-29T00:00", "Hier", "Hier"],
  ["2026-03-28T23:59", "samedi", "Cette semaine"],
  ["2026-03-23T12:00", "23 mars", "Cette semaine"],
  ["2026-02-03T12:00", "3 févr.", "Plus ancien"],
  ["2025-12-31T12:00", "31 déc. 2025", "Plus ancien"],
  ["2026-04-15T12:00", "15 avr.", "Cette semaine"],
])("lists %s as %s under %s", (date, text, group) => {
  expect([listDate(date, NOW), dateGroup(date, NOW)]).toEqual([text, group]);
});

it("writes a full date in local time, and nothing for an unusable one", () => {
  expect(fullDate("2026-02-03T08:05:00Z")).toBe("mardi 3 février 2026 à 09:05");
  expect([null, "", "2026-13-45T00:00:00Z"].map(fullDate)).toEqual(["", "", ""]);
});

it("starts a history download on a day that exists", () => {
  const periods = ["3months", "6months", "september", "all"] as const;
  expect(periods.map((period) => historySince(period, new Date("2026-05-31T10:00")))).toEqual([
    "2026-02-28",
    "2025-11-30",
    "2025-09-01",
    null,
  ]);
});

it("changes the unit of a size at 1,024", () => {
  expect([1023, 1024, 1_048_576, 1_572_864].map(sizeText)).toEqual(["1023 o", "1 Ko", "1,0 Mo", "1,5 Mo"]);
});

it("finds initials and a stable colour", () => {
  expect(["éric.blanc@x.fr", '"<>"', "🎉 Promo"].map(messageInitials)).toEqual(["ÉB", "?", "🎉P"]);
  expect(initialsOf(" Jean-Luc Morel")).toBe("JL");
  expect(["a", "ab"].map(avatarColour)).toEqual(["#CDE7B0", "#FFE0B8"]);
});

it("takes an address from the last pair of brackets", () => {
  const entries = ["Jean <Direction> <j@x.fr>", "Jean < j@x.fr >", " j@x.fr "];
  expect(entries.map(bareAddress)).toEqual(["j@x.fr", "j@x.fr", "j@x.fr"]);
});
