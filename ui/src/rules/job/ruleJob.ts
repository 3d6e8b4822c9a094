import { api, ignoreFailure, type RuleJob, subscribe } from "../../bridge";
import { createStore } from "../../kit";

/** The core's one manual job, which goes on whatever view is shown. */
export const ruleJob = createStore<RuleJob | null>(null);

/** Keeps `ruleJob` in step with the core, for the window's life. */
export function followRuleJob(): void {
  let heard = false;
  subscribe("rule-job-changed", (job) => {
    heard = true;
    ruleJob.set(job);
  });
  // An event that overtakes this answer is the newer of the two.
  api.rulesJobStatus().then((job) => heard || ruleJob.set(job), ignoreFailure);
}
