import { lazyComponent } from "../kit";

export { JobIndicator } from "./job/JobIndicator";
export { followRuleJob } from "./job/ruleJob";
export const RulesSection = lazyComponent(() => import("./RulesSection").then((module) => module.RulesSection));
