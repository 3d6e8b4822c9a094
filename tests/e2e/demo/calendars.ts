import type { DavHome } from "../support/dav";
import { colleagues, fullName, guide, type Person } from "./people";

const [MONDAY, TUESDAY, WEDNESDAY, THURSDAY, FRIDAY, SATURDAY] = [0, 1, 2, 3, 4, 5];
const WEEK = 7;

/** The day that many days after this week's Monday, as iCalendar writes it. */
function day(offset: number): string {
  const today = new Date();
  const monday = today.getDate() - ((today.getDay() + 6) % WEEK);
  const date = new Date(Date.UTC(today.getFullYear(), today.getMonth(), monday + offset));
  return date.toISOString().slice(0, 10).replaceAll("-", "");
}

/** `hours` is "0800-0900", in local time wherever the demo runs. */
function timed(title: string, offset: number, hours: string, place: string, ...more: string[]): string[] {
  const [start, end] = hours.split("-").map((time) => `${day(offset)}T${time}00`);
  return [`SUMMARY:${title}`, `DTSTART:${start}`, `DTEND:${end}`, `LOCATION:${place}`, ...more];
}

function weekly(title: string, weekday: number, hours: string, place: string): string[] {
  return timed(title, weekday - 8 * WEEK, hours, place, "RRULE:FREQ=WEEKLY;COUNT=30");
}

function allDay(title: string, offset: number, days = 1): string[] {
  return [`SUMMARY:${title}`, `DTSTART;VALUE=DATE:${day(offset)}`, `DTEND;VALUE=DATE:${day(offset + days)}`];
}

const attendees = (...people: Person[]) => people.map((who) => `ATTENDEE;CN=${fullName(who)}:mailto:${who.address}`);

const lessons = () => [
  weekly("SVT 4e B", MONDAY, "0800-0930", "Salle 12"),
  weekly("SVT 5e A", MONDAY, "1000-1130", "Salle 12"),
  weekly("SVT 3e C", MONDAY, "1400-1530", "Salle 12"),
  weekly("Sciences 6e D", TUESDAY, "0900-1100", "Salle 14"),
  weekly("Vie de classe 4e B", TUESDAY, "1400-1500", "Salle 8"),
  weekly("SVT 3e A", WEDNESDAY, "0830-1000", "Salle 12"),
  weekly("TP 4e B", THURSDAY, "0900-1030", "Laboratoire"),
  weekly("Club nature", THURSDAY, "1230-1330", "Jardin du collège"),
  weekly("SVT 5e B", THURSDAY, "1500-1630", "Salle 12"),
  weekly("SVT 4e A", FRIDAY, "0900-1030", "Salle 14"),
];

const meetings = () => [
  timed("Rendez-vous avec M. Haddad", MONDAY, "1715-1745", "Salle 12"),
  timed(
    "Conseil de classe 4e B",
    TUESDAY,
    "1700-1830",
    "Salle polyvalente",
    "DESCRIPTION:Bilan du trimestre.\\nApporter les fiches de suivi.",
    ...attendees(colleagues.principal, colleagues.counsellor, colleagues.maths, colleagues.french),
  ),
  timed("Point sur les retards", TUESDAY, "1030-1115", "Vie scolaire", ...attendees(colleagues.counsellor)),
  timed("Conseil d’enseignement", WEDNESDAY, "1030-1200", "Laboratoire", ...attendees(colleagues.physics)),
  timed("Livraison du matériel", WEDNESDAY, "1100-1130", "Intendance"),
  timed("Rencontre parents-professeurs", FRIDAY, "1600-1900", "Salle 12"),
  timed("Sortie au marais", WEEK + FRIDAY, "0830-1630", "Marais de Lorne", ...attendees(guide)),
  allDay("Saisie des appréciations", MONDAY),
  allDay("Brevet blanc", 2 * WEEK + TUESDAY, 2),
];

const personal = () => [
  weekly("Chorale", THURSDAY, "1830-2000", "Maison des associations"),
  timed("Piscine", WEDNESDAY, "1500-1600", "Centre nautique"),
  timed("Marché et déjeuner chez Louise", SATURDAY, "1030-1400", "Place du Marché"),
  [...allDay("Anniversaire de Paul", SATURDAY), "RRULE:FREQ=YEARLY"],
];

const school = () => [
  allDay("Semaine des sciences", TUESDAY, 3),
  timed("Exercice d’évacuation", WEDNESDAY, "1045-1115", "Cour"),
  timed("Conseil d’administration", THURSDAY, "1730-1900", "Salle polyvalente"),
  timed("Portes ouvertes", 2 * WEEK + SATURDAY, "0900-1230", "Tout le collège"),
];

const CALENDARS = [
  { id: "cours", name: "Cours", colour: "#4f8a3d", events: lessons },
  { id: "reunions", name: "Réunions", colour: "#2f7fc1", events: meetings },
  { id: "personnel", name: "Personnel", colour: "#c2578a", events: personal },
  { id: "shared-college", name: "Vie du collège", colour: "#d9822b", events: school },
];

/** A busy week around today. The school's calendar is read-only. */
export async function fillCalendars(dav: DavHome): Promise<void> {
  for (const { id, name, colour, events } of CALENDARS) {
    await dav.createCalendar(id, name, colour);
    await Promise.all(events().map((lines, index) => dav.putEvent(id, `${id}-${index}`, lines)));
  }
}
