import { expect, it } from "vitest";
import { sampleCalendar, sampleEvent } from "../eventSamples";
import { calendarDisplayName } from "./calendars";
import { deletionReport, distinctResources } from "./deletion";
import { duplicateForm, editForm, eventToWrite, newEventForm, withAllDay } from "./eventForm";
import { detailsText, durationText } from "./eventTexts";
import { shownEvents } from "./shownEvents";

const meeting = (changes = {}) => sampleEvent("2026-02-03T09:00", "2026-02-03T10:00", changes);
const inCalendar = (id: string, changes = {}) => meeting({ calendarId: id, calendarName: id, ...changes });

it.each([
  ["Calendrier de Direction", true, "Direction"],
  ["agenda d’Anne", true, "Anne"],
  ["Agenda Delphine", true, "Agenda Delphine"],
  ["Agenda Cours de Cours 4e", true, "Cours 4e"],
  ["Agenda Réunions de Direction", true, "Direction · Réunions"],
  ["Agenda%20de%20Paul", false, "Agenda de Paul"],
  ["100% sport", false, "100% sport"],
])("shows the calendar %s", (name, shared, shown) => {
  expect(calendarDisplayName(name, shared)).toBe(shown);
});

it("hides shared calendars until they are ticked, and shows an event once for all its calendars", () => {
  const calendars = [sampleCalendar("team"), sampleCalendar("board", true)];
  const nextWeek = inCalendar("team", { occurrenceStart: "2026-02-10T09:00" });
  const withoutUid = inCalendar("unlisted", { uid: "" });
  const events = [inCalendar("team"), inCalendar("board"), nextWeek, withoutUid, { ...withoutUid }];
  const shown = (visibility: Record<string, boolean>) =>
    shownEvents(events, calendars, visibility).map((event) => [event.calendarLabel, ...event.alsoIn].join("+"));
  expect(shown({})).toEqual(["team", "team", "unlisted", "unlisted"]);
  expect(shown({ board: true })).toEqual(["team+board", "team", "unlisted", "unlisted"]);
  expect(shown({ board: true, team: false })).toEqual(["board", "unlisted", "unlisted"]);
});

it("finds the events that hold every word, whatever the accents", () => {
  const events = [meeting({ uid: "1", location: "Préau", memo: "Été" }), meeting({ uid: "2" })];
  expect(shownEvents(events, [], {}, " ETE reunion préau").map(({ uid }) => uid)).toEqual(["1"]);
});

it("edits an all-day event up to its last day, and saves it up to the day after", () => {
  const form = editForm(sampleEvent("2026-12-29T00:00", "2027-01-01T00:00", { allDay: true }));
  expect([form.start, form.end]).toEqual(["2026-12-29", "2026-12-31"]);
  expect(eventToWrite(form)).toMatchObject({ end: "2027-01-01", occurrenceStart: "2026-12-29T00:00" });
  expect(eventToWrite(withAllDay(form, false))).toMatchObject({
    start: "2026-12-29T09:00",
    end: "2026-12-31T10:00",
    timeZone: "Europe/Paris",
  });
});

it("makes a duplicate that cannot overwrite its original", () => {
  const copy = { title: "Réunion (copie)", resourceId: null, etag: null, uid: null, occurrenceStart: null };
  expect(duplicateForm(meeting(), "work")).toMatchObject(copy);
});

it.each([
  [new Date(2026, 11, 31), 23, "2026-12-31T23:00", "2027-01-01T00:00"],
  [new Date(2026, 2, 29), 2, "2026-03-29T03:00", "2026-03-29T04:00"],
  [new Date(2026, 9, 25), 2, "2026-10-25T02:00", "2026-10-25T03:00"],
])("ends a new event of %s at %i an hour later", (day, hour, start, end) => {
  expect(newEventForm("work", day, hour)).toMatchObject({ start, end });
});

it.each([
  ["2026-12-31T22:00", "2027-01-01T01:00", "3 h"],
  ["2026-03-29T01:00", "2026-03-29T03:30", "1 h 30 min"],
  ["2026-02-03T09:00", "2026-02-03T09:05", "5 min"],
])("measures %s to %s", (start, end, duration) => {
  expect(durationText(sampleEvent(start, end))).toBe(duration);
});

it("writes out events for the clipboard", () => {
  const events = [meeting({ location: "Préau", memo: "À lire" }), meeting({ uid: "2", allDay: true })];
  expect(detailsText(shownEvents(events, [], {}))).toBe(
    "Réunion\nmardi 3 février 2026, 09:00 – 10:00\nLieu : Préau\nAgenda : work\nÀ lire\n\n" +
      "Réunion\nmardi 3 février 2026\nAgenda : work",
  );
});

it("deletes a series once, and reports failures", () => {
  const events = [meeting(), meeting({ occurrenceStart: "2026-02-04T09:00" }), inCalendar("home")];
  expect(distinctResources(events).map(({ calendarId }) => calendarId)).toEqual(["work", "home"]);
  expect(deletionReport(events, { deleted: 1, errors: ["Refusé."] })).toBe("1 supprimé, 1 en échec : Refusé.");
});
