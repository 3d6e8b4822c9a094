import { describe, expect, it } from "vitest";
import { weekDays } from "../agenda";
import type { DavAddressBook } from "../bridge";
import type { Contact, ContactGroup } from "../records";
import { contactSections, directWriting, sectionRows } from "./directory/sections";
import { DEFAULT_LAYOUT, heldShare, isWide, PANEL_IDS, panelShape, readLayout, withSplitMoved } from "./frame/layout";
import { weekBanners } from "./week/weekBanners";

describe("the layout", () => {
  it("mends what was stored", () => {
    expect(readLayout({ messages: 95, agenda: "30", list: 2 })).toEqual({ messages: 90, agenda: 50, list: 10 });
    for (const stored of [null, undefined, 7, "wide"]) expect(readLayout(stored)).toEqual(DEFAULT_LAYOUT);
  });

  it("leaves each side its minimum, and drags from where the splitter is shown", () => {
    expect([0, 45, 46].map(isWide)).toEqual([true, false, true]);
    expect([0, 50].map((width) => heldShare("messages", 90, width))).toEqual([90, 52]);
    expect(heldShare("agenda", 90, 17)).toBe(50);
    const layout = { ...DEFAULT_LAYOUT, messages: 90 };
    expect([-1, -40].map((distance) => withSplitMoved(layout, "messages", distance, 50).messages)).toEqual([50, 44]);
    expect(withSplitMoved(layout, "agenda", 5, 0)).toBe(layout);
  });

  it.each([
    [true, "agenda", ["verticalStrip", "open", "horizontalStrip"]],
    [true, "messages", ["open", "verticalStrip", "verticalStrip"]],
    [false, "agenda", ["hidden", "hidden", "open"]],
  ] as const)("shapes the panels when wide is %s and %s is maximised", (wide, maximised, shapes) => {
    expect(PANEL_IDS.map((id) => panelShape(id, { wide, maximised, chosen: "contacts" }))).toEqual(shapes);
  });
});

it("lays a week's long events out in lanes, across the year's end", () => {
  const event = (title: string, occurrenceStart: string, occurrenceEnd: string, allDay = false) => ({
    ...{ title, occurrenceStart, occurrenceEnd, allDay },
  });
  const { banners, columns } = weekBanners(
    [
      event("holiday", "2026-12-30T00:00", "2027-01-09T00:00", true),
      event("until midnight", "2026-12-29T10:00", "2026-12-31T00:00"),
      event("from Sunday", "2026-12-27T18:00", "2026-12-29T09:00"),
      event("evening", "2027-01-01T22:00", "2027-01-02T00:00"),
      event("morning", "2027-01-01T08:00", "2027-01-01T09:00"),
      event("before", "2026-12-27T00:00", "2026-12-28T00:00", true),
      event("after", "2027-01-04T08:00", "2027-01-04T09:00"),
    ],
    weekDays(new Date(2026, 11, 31)),
  );
  expect(banners.map(({ event, first, last, lane }) => [event.title, first, last, lane])).toEqual([
    ["from Sunday", 0, 1, 0],
    ["until midnight", 1, 2, 1],
    ["holiday", 2, 6, 0],
  ]);
  expect(columns.map((events) => events.map(({ title }) => title).join())).toEqual([
    "",
    "",
    "",
    "",
    "morning,evening",
    "",
    "",
  ]);
});

it("files contacts under their groups, then inner books, then no group", () => {
  const contacts = ["anne", "bob", "zoe"].map(
    (id) => ({ id, addressBookId: id === "bob" ? "inner" : "top" }) as Contact,
  );
  const groups = [
    { id: "z", name: "Zèbres", memberIds: ["anne", "bob"] },
    { id: "e", name: "Élus", memberIds: [] },
  ] as ContactGroup[];
  const books = [
    { id: "top", name: "Tous" },
    { id: "inner", name: "Amis", parentId: "top" },
  ] as DavAddressBook[];
  const rows = sectionRows(contactSections(contacts, groups, books), new Set(["group:e", "group:z", "none"]));
  expect(rows.map(({ id }) => id)).toEqual([
    ...["group:e", "group:e/", "group:z", "group:z/anne", "group:z/bob"],
    ...["book:inner", "none", "none/zoe"],
  ]);
});

it.each([
  [0, "Aucune adresse dans ce groupe.", 0],
  [100, "Écrire au groupe Parents", 100],
  [101, "Plus de 100 destinataires : écrivez depuis votre sélection.", 0],
])("writes to a section of %i addresses without a group record", (count, label, recipients) => {
  const contacts = Array.from({ length: count + 1 }, (_, index) => ({
    id: `${index}`,
    emails: index === 0 ? [] : [{ value: `${index}@x.fr` }],
  })) as Contact[];
  const writing = directWriting({ id: "book:parents", name: "Parents", contacts });
  expect([writing.label, writing.recipients?.length ?? 0]).toEqual([label, recipients]);
});
