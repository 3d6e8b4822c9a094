import { lazyComponent } from "../kit";

export const SettingsView = lazyComponent(() => import("./SettingsView").then((module) => module.SettingsView));
