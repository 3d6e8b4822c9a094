import assert from "node:assert/strict";
import { writeFile } from "node:fs/promises";
import { join } from "node:path";
import type { World } from "../../tests/e2e/support";
import { Core } from "../support/core";
import { type Figure, medians, millisecondsOf } from "../support/figures";
import { downloadHistory } from "../support/history";
import { fill } from "../support/messages";
import { withWorld } from "../support/programs";

const MATCHING = 1000;

const RULE = {
  id: "invoices",
  name: "Factures",
  enabled: true,
  matchMode: "all",
  conditions: [{ field: "subject", operator: "contains", value: "Facture" }],
  actions: [{ type: "markRead" }, { type: "archive" }],
};

interface Job {
  jobId: string;
  phase: string;
  reports: { messagesOk: number }[];
}

async function applyOnArrival(core: Core): Promise<number> {
  const { answer, milliseconds } = await core.call<{ applied: number }>("rules_run");
  assert.equal(answer.applied, MATCHING);
  return milliseconds;
}

/** The preview, which reads every header of the inbox from the server, is not counted. */
async function applyByHand(core: Core): Promise<number> {
  const reached = (phase: string) => core.event<Job>("rule-job-changed", (job) => job.phase === phase);
  const [{ jobId }] = await Promise.all([reached("ready"), core.call("rules_job_start")]);
  return millisecondsOf(async () => {
    const [{ reports }] = await Promise.all([reached("done"), core.call("rules_job_apply", { jobId })]);
    assert.equal(reports[0]?.messagesOk, MATCHING);
  });
}

/** A user whose inbox, on the server and in the cache, has that size each time the rule is applied. */
async function inboxOfSize(world: World, user: string, size: number) {
  const mailbox = world.servers.mailbox(user);
  await fill(mailbox, size - MATCHING);
  const core = await Core.start(world, world.servers.account(user));
  await writeFile(join(core.dataFolder, "rules.json"), JSON.stringify([RULE]));
  await core.call("rules_run"); // The first run only notes where new mail begins.
  const trial = (apply: (core: Core) => Promise<number>) => async () => {
    await fill(mailbox, MATCHING, { topic: "Facture" });
    await downloadHistory(core, size);
    return apply(core);
  };
  return { core, trial };
}

export const rules = () =>
  withWorld(async (world) => {
    const small = await inboxOfSize(world, world.servers.users[0], MATCHING);
    const large = await inboxOfSize(world, world.servers.users[1], 50_000);
    const figures: Figure[] = [];
    for (const [way, apply] of Object.entries({ "on arrival": applyOnArrival, "by hand": applyByHand })) {
      const times = await medians(3, { small: small.trial(apply), large: large.trial(apply) });
      figures.push({
        work: `a rule on 1,000 messages of 50,000, ${way}`,
        unit: "ms",
        measured: times.large,
        reference: { name: "the same with 1,000 rows", measured: times.small },
        limit: 3,
      });
    }
    await Promise.all([small.core.stop(), large.core.stop()]);
    return figures;
  });
