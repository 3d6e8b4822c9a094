// How the panels share the room. Shares are in per cent, lengths in rem.
import { clamp } from "../../kit";

export const PANEL_IDS = ["messages", "agenda", "contacts"] as const;
export type PanelId = (typeof PANEL_IDS)[number];

/** The share of the first side of each split: Messages in the width, Agenda in its column, the list in Messages. */
export type DashboardLayout = Record<"messages" | "agenda" | "list", number>;
export type Split = keyof DashboardLayout;

export const DEFAULT_LAYOUT: DashboardLayout = { messages: 50, agenda: 50, list: 50 };

const MINIMUM_SIDES: Record<Split, [number, number]> = { messages: [22, 24], agenda: [9, 9], list: [6, 6] };
const WIDE_FROM = 46;
const STRIP = "2.75rem";

export interface Arrangement {
  /** A narrow dashboard shows one panel at a time, the chosen one. */
  wide: boolean;
  chosen: PanelId;
  maximised: PanelId | null;
}

export function readLayout(stored: unknown): DashboardLayout {
  const share = (split: Split) => {
    const value = (stored as Partial<Record<Split, unknown>> | null | undefined)?.[split];
    return typeof value === "number" && Number.isFinite(value) ? clamp(value, 10, 90) : DEFAULT_LAYOUT[split];
  };
  return { messages: share("messages"), agenda: share("agenda"), list: share("list") };
}

export function isDefaultLayout({ messages, agenda, list }: DashboardLayout): boolean {
  return messages === DEFAULT_LAYOUT.messages && agenda === DEFAULT_LAYOUT.agenda && list === DEFAULT_LAYOUT.list;
}

/** A length of 0 has not been measured yet. */
export function isWide(width: number): boolean {
  return width <= 0 || width >= WIDE_FROM;
}

/** The nearest share that leaves both sides of the split their minimum. */
export function heldShare(split: Split, share: number, length: number): number {
  const [first, second] = MINIMUM_SIDES[split];
  if (length <= 0) return share;
  if (first + second >= length) return (100 * first) / (first + second);
  return clamp(share, (100 * first) / length, 100 - (100 * second) / length);
}

export function withSplitMoved(layout: DashboardLayout, split: Split, distance: number, length: number) {
  if (length <= 0) return layout;
  const moved = heldShare(split, layout[split], length) + (100 * distance) / length;
  return { ...layout, [split]: heldShare(split, moved, length) };
}

export function panelShape(id: PanelId, { wide, chosen, maximised }: Arrangement) {
  if (!wide) return id === chosen ? "open" : "hidden";
  if (maximised === null || maximised === id) return "open";
  return id === "messages" || maximised === "messages" ? "verticalStrip" : "horizontalStrip";
}

/** The width of Messages, or the height of Agenda, as a CSS length. What follows it takes the rest. */
export function panelLength(
  id: "messages" | "agenda",
  share: number,
  { wide, chosen, maximised }: Arrangement,
): string {
  if (!wide) return id === chosen ? "100%" : "0%";
  if (maximised === null) return `${share}%`;
  if (maximised === id) return `calc(100% - ${STRIP})`;
  return maximised === "messages" ? "50%" : STRIP;
}
