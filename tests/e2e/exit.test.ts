import { expect, test } from "vitest";
import { appForSuite } from "./support/suite";
import { waitFor } from "./support/waiting";

const RULE = {
  id: "archive",
  name: "Tout archiver",
  enabled: false,
  matchMode: "all",
  conditions: [{ field: "subject", operator: "isNotEmpty" }],
  actions: [{ type: "archive" }],
};

const app = appForSuite({
  async prepare(world) {
    await world.registerAccount();
    await world.profile.writeData("rules.json", [RULE]);
    const mailbox = world.servers.mailbox();
    await mailbox.deliver({ from: "jean@exemple.fr", subject: "Ancien", text: "Bonjour" });
    // 4,096 messages: the apply is far from done when the program is told to end.
    await mailbox.imap("SELECT INBOX", ...Array<string>(12).fill("COPY 1:* INBOX"));
  },
});

interface Job {
  jobId: string;
  phase: string;
  progress: object | null;
}

const waitForJob = (what: string, holds: (job: Job) => boolean) =>
  waitFor(what, async () => holds(await app.main.invoke<Job>("rules_job_status")));

test("an exit lets a manual rule job stop between two chunks and report what it did", async () => {
  const { jobId } = await app.main.invoke<Job>("rules_job_start", { ruleId: RULE.id });
  await waitForJob("the preview", (job) => job.phase === "ready");
  await app.main.invoke("rules_job_apply", { jobId });
  await waitForJob("the first chunk", (job) => job.progress !== null);

  expect(await app.quit()).toBe(0);
  const messagesOk = await app.world.servers.mailbox().count("Archive");
  const reports: unknown = JSON.parse(await app.world.profile.readData("rules-runs.json"));
  expect(reports).toMatchObject([{ cancelled: true, errors: [], messagesOk, skipped: 4096 - messagesOk }]);
});
