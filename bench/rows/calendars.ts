import assert from "node:assert/strict";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import type { World } from "../../tests/e2e/support";
import { Core } from "../support/core";
import { type Figure, medians, millisecondsOf } from "../support/figures";
import { withWorld } from "../support/programs";
import { Replay } from "../support/replay";

const CALENDAR = "work";
const EVENTS = 2000;
const SERIES = 500;
const MONTH = { start: "2025-03-01T00:00:00Z", end: "2025-04-01T00:00:00Z" };
const WEEK = { start: "2025-03-24T00:00:00Z", end: "2025-03-31T00:00:00Z" };

/** Each with its occurrences in that week. Those with a count are the hard ones: it runs from the first occurrence. */
const RECURRENCES = [
  { rule: "FREQ=DAILY", occurrences: 7 },
  { rule: "FREQ=WEEKLY", occurrences: 1 },
  { rule: "FREQ=WEEKLY;BYDAY=MO,TU,TH,FR", occurrences: 4 },
  { rule: "FREQ=WEEKLY;COUNT=1000", occurrences: 1 },
  { rule: "FREQ=MONTHLY;COUNT=500", occurrences: 1 },
];

const PARIS = `BEGIN:VTIMEZONE TZID:Europe/Paris
  BEGIN:DAYLIGHT TZOFFSETFROM:+0100 TZOFFSETTO:+0200 DTSTART:19810329T020000 RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU
  END:DAYLIGHT
  BEGIN:STANDARD TZOFFSETFROM:+0200 TZOFFSETTO:+0100 DTSTART:19961027T030000 RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU
  END:STANDARD END:VTIMEZONE`.split(/\s+/);

interface Snapshot {
  events: unknown[];
}

const twoDigits = (value: number) => String(value).padStart(2, "0");

/** Straight into the server's folder: through requests it would take minutes. */
async function storeEvent({ servers }: World, number: number, lines: string[], zone: string[] = []): Promise<void> {
  const text = [`SUMMARY:Réunion ${number}`, "LOCATION:Salle 12", "DESCRIPTION:Ordre du jour de la réunion"];
  const event = [`UID:${number}`, "DTSTAMP:20250101T000000Z", ...lines, "DURATION:PT1H", ...text];
  const body = ["VERSION:2.0", "PRODID:-//Velmor//Bench//FR", ...zone, "BEGIN:VEVENT", ...event, "END:VEVENT"];
  const file = join(servers.setting("DAV_ROOT"), servers.users[0], CALENDAR, `${number}.ics`);
  await writeFile(file, ["BEGIN:VCALENDAR", ...body, "END:VCALENDAR", ""].join("\r\n"));
}

async function eventsIn(core: Core, command: string, args: object, expected: number): Promise<number> {
  const { answer, milliseconds } = await core.call<Snapshot>(command, args);
  assert.equal(answer.events.length, expected);
  return milliseconds;
}

const sync = (core: Core, window: object, expected: number) =>
  eventsIn(core, "dav_sync", { ...window, syncCalendars: true, syncContacts: false }, expected);

/** The requests of a core's pass after `before` others. */
async function recordSync(world: World, before: number): Promise<Replay> {
  const replay = new Replay(world.servers, "DAV_PORT");
  await replay.record(async (port, begin) => {
    const caldav = { enabled: true, baseUrl: `https://localhost:${port}/` };
    const core = await Core.start(world, { ...world.servers.account(), caldav });
    for (let pass = 0; pass < before; pass++) await sync(core, MONTH, EVENTS);
    begin();
    await sync(core, MONTH, EVENTS);
    await core.stop();
  });
  return replay;
}

export const calendarSync = () =>
  withWorld(async (world): Promise<Figure[]> => {
    await world.servers.dav.createCalendar(CALENDAR, "Travail");
    for (let number = 0; number < EVENTS; number++) {
      const start = `202503${twoDigits(1 + (number % 28))}T${twoDigits(8 + (number % 10))}0000Z`;
      await storeEvent(world, number, [`DTSTART:${start}`]);
    }
    const [first, second] = [await recordSync(world, 0), await recordSync(world, 1)];
    const reference = "the same requests, answers discarded";

    const firstTimes = await medians(7, {
      discarded: () => millisecondsOf(() => first.playHttp()),
      ours: async () => {
        const core = await Core.start(world);
        return sync(core, MONTH, EVENTS).finally(() => core.stop());
      },
    });
    const synced = await Core.start(world);
    await sync(synced, MONTH, EVENTS);
    const secondTimes = await medians(7, {
      discarded: () => millisecondsOf(() => second.playHttp()),
      ours: () => sync(synced, MONTH, EVENTS),
    }).finally(() => synced.stop());
    return [
      {
        work: "first `dav_sync` of 2,000 events",
        unit: "ms",
        measured: firstTimes.ours,
        reference: { name: reference, measured: firstTimes.discarded },
        limit: 1.3,
      },
      {
        work: "second `dav_sync` of 2,000 events, none changed",
        unit: "ms",
        measured: secondTimes.ours,
        reference: { name: reference, measured: secondTimes.discarded },
        limit: 2,
      },
    ];
  });

/** A core that has cached series begun in February of that year, and the trial that asks it for the week. */
async function seriesSince(world: World, year: number) {
  let expected = 0;
  for (let number = 0; number < SERIES; number++) {
    const { rule, occurrences } = RECURRENCES[number % RECURRENCES.length]!;
    const start = `${year}02${24 + (number % 4)}T${twoDigits(8 + (number % 9))}0000`;
    await storeEvent(world, number, [`DTSTART;TZID=Europe/Paris:${start}`, `RRULE:${rule}`], PARIS);
    expected += occurrences;
  }
  const core = await Core.start(world);
  await sync(core, WEEK, expected);
  return { core, trial: () => eventsIn(core, "dav_cached", WEEK, expected) };
}

export const oldSeries = () =>
  withWorld(async (world): Promise<Figure[]> => {
    await world.servers.dav.createCalendar(CALENDAR, "Travail");
    const old = await seriesSince(world, 2015);
    const recent = await seriesSince(world, 2025);
    const times = await medians(21, { old: old.trial, recent: recent.trial });
    await Promise.all([old.core.stop(), recent.core.stop()]);
    const reference = { name: "the same series begun last month", measured: times.recent };
    return [{ work: "one week of 500 ten-year-old series", unit: "ms", measured: times.old, reference, limit: 2 }];
  });
