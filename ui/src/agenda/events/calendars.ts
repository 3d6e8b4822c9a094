import type { CSSProperties } from "react";
import type { DavCalendar } from "../../bridge";
import { settingStore } from "../../kit";

const PALETTE = [
  ["#b8e986", "#3d6b22"],
  ["#8ed1fc", "#1f6690"],
  ["#ffbe74", "#95510f"],
  ["#f5a9c6", "#94375c"],
  ["#c5a5f2", "#5d3a93"],
  ["#86d9c8", "#1e6b60"],
  ["#f3d46e", "#7a5b00"],
  ["#f4a594", "#8f2f1f"],
  ["#aab6fb", "#3a4699"],
  ["#d2bba3", "#6b4b2c"],
  ["#a8dc96", "#2f6a25"],
  ["#e9aee4", "#7a2f74"],
];

const OWNER_ONLY = /^(?:calendar|calendrier|agenda)\s+(?:de\s|d[’'])(.+)$/i;
const SUBJECT_AND_OWNER = /^(?:calendar|calendrier|agenda)\s+(.+?)\s+de\s+(.+)$/i;

/** Whether each calendar is shown, by id, for those that the user has ticked or unticked. */
export type Visibility = Readonly<Record<string, boolean>>;

export const calendarVisibility = settingStore<Visibility>("agendaVisibility", (stored) =>
  Object.fromEntries(Object.entries(stored ?? {}).filter(([, shown]) => typeof shown === "boolean")),
);

export function isCalendarShown({ id, shared }: DavCalendar, visibility: Visibility): boolean {
  return visibility[id] ?? !shared;
}

export function showCalendars(calendars: readonly DavCalendar[], shown: boolean): void {
  const changes = Object.fromEntries(calendars.map(({ id }) => [id, shown]));
  calendarVisibility.update((visibility) => ({ ...visibility, ...changes }));
}

/** A style that sets `--fill` and `--ink`, chosen by the calendar's position in the list. */
export function calendarColours(calendars: readonly DavCalendar[], calendarId: string): CSSProperties {
  const position = calendars.findIndex(({ id }) => id === calendarId);
  const [fill, ink] = PALETTE[Math.max(position, 0) % PALETTE.length] ?? [];
  return { "--fill": fill, "--ink": ink } as CSSProperties;
}

function percentDecoded(text: string): string {
  try {
    return decodeURIComponent(text);
  } catch {
    return text;
  }
}

/** Servers name a shared calendar "Agenda Réunions de Direction"; this puts its owner first. */
export function calendarDisplayName(rawName: string, shared: boolean): string {
  const name = percentDecoded(rawName);
  if (!shared) return name;
  const onlyOwner = OWNER_ONLY.exec(name)?.[1]?.trim();
  if (onlyOwner) return onlyOwner;
  const [, subject, owner] = SUBJECT_AND_OWNER.exec(name) ?? [];
  if (!subject || !owner) return name;
  return owner.toLowerCase().startsWith(subject.toLowerCase()) ? owner : `${owner} · ${subject}`;
}
