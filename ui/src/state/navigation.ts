import { createStore, settingStore } from "../kit";
import { guard } from "./unsaved";

const VIEW_IDS = ["dashboard", "messages", "agenda", "contacts", "settings"] as const;
export type ViewId = (typeof VIEW_IDS)[number];

export type SettingsSectionId = "appearance" | "accounts" | "rules" | "notifications" | "shortcuts" | "about";

/** What the dashboard asked a full view to open on. */
export interface HandOver {
  messageId?: number;
  day?: Date;
  contactId?: string;
}

/** The message from which a rule is to be made. */
export interface RuleSeed {
  accountId: string;
  sender: string;
  senderEmail: string;
}

export const currentView = settingStore("view", (stored) => VIEW_IDS.find((id) => id === stored) ?? "messages");
export const settingsSection = createStore<SettingsSectionId>("appearance");
/** Stays until the dashboard is shown again. */
export const handOver = createStore<HandOver>({});
/** The rules section takes the seed and sets this back to null. */
export const ruleSeed = createStore<RuleSeed | null>(null);

export function showSettings(section: SettingsSectionId): void {
  if (currentView.get() === "settings" && settingsSection.get() === section) return;
  guard(() => {
    settingsSection.set(section);
    currentView.set("settings");
  });
}

export function showView(view: ViewId): void {
  if (view === currentView.get()) return;
  if (view === "settings") return showSettings("appearance");
  guard(() => {
    if (view === "dashboard") handOver.set({});
    currentView.set(view);
  });
}

/** Shows a full view on a given message, day or contact. */
export function handOverTo(view: "messages" | "agenda" | "contacts", target: HandOver): void {
  handOver.set(target);
  showView(view);
}

export function createRuleFrom(seed: RuleSeed): void {
  ruleSeed.set(seed);
  showSettings("rules");
}
