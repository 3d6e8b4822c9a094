import { AtSign, Bell, Info, Keyboard, ListFilter, type LucideIcon, Palette } from "lucide-react";
import type { ComponentType } from "react";
import { AccountsSection } from "../accounts";
import { RulesSection } from "../rules";
import type { SettingsSectionId } from "../state";
import { AboutSection } from "./AboutSection";
import { AppearanceSection } from "./AppearanceSection";
import { NotificationsSection } from "./NotificationsSection";
import { ShortcutsSection } from "./ShortcutsSection";

interface SettingsSection {
  id: SettingsSectionId;
  label: string;
  icon: LucideIcon;
  /** Renders a column of the kit's `Section`s and `Card`s. */
  content: ComponentType;
}

export const SECTIONS: SettingsSection[] = [
  { id: "appearance", label: "Apparence", icon: Palette, content: AppearanceSection },
  { id: "accounts", label: "Comptes", icon: AtSign, content: AccountsSection },
  { id: "rules", label: "Règles", icon: ListFilter, content: RulesSection },
  { id: "notifications", label: "Notifications", icon: Bell, content: NotificationsSection },
  { id: "shortcuts", label: "Raccourcis clavier", icon: Keyboard, content: ShortcutsSection },
  { id: "about", label: "À propos", icon: Info, content: AboutSection },
];
