import { lazyComponent } from "../kit";

export const DashboardView = lazyComponent(() => import("./DashboardView").then((module) => module.DashboardView));
