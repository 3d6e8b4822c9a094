import { CalendarDays, LayoutDashboard, type LucideIcon, Mail, Settings, Users } from "lucide-react";
import type { ComponentType } from "react";
import { AgendaView } from "../agenda";
import { ContactsView } from "../contacts";
import { DashboardView } from "../dashboard";
import { SettingsView } from "../settings";
import type { ViewId } from "../state";
import { MessagesPage } from "./MessagesPage";

export interface ViewEntry {
  id: ViewId;
  label: string;
  icon: LucideIcon;
}

/** The entries of the rail. Each one's position is the digit of its shortcut. */
export const VIEW_ENTRIES: ViewEntry[] = [
  { id: "dashboard", label: "Tableau de bord", icon: LayoutDashboard },
  { id: "messages", label: "Messages", icon: Mail },
  { id: "agenda", label: "Agenda", icon: CalendarDays },
  { id: "contacts", label: "Contacts", icon: Users },
  { id: "settings", label: "Réglages", icon: Settings },
];

/** Only the messages view comes with the first script; the others go through `lazyComponent`. */
export const VIEW_COMPONENTS: Record<ViewId, ComponentType> = {
  dashboard: DashboardView,
  messages: MessagesPage,
  agenda: AgendaView,
  contacts: ContactsView,
  settings: SettingsView,
};
