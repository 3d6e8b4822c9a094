import { expect, test } from "vitest";
import { ACCOUNT_ID } from "./support";
import { appForSuite } from "./support/suite";

const app = appForSuite();

test("progress arrives in order, and before the answer", async () => {
  const mails = Array.from({ length: 600 }, (_, index) => ({ subject: `Message ${index}`, folder: "Archive" }));
  await app.world.servers.mailbox().deliver(...mails);
  const download = `const seen = [];
    const onProgress = __VELMOR_HOST__.channel((progress) => seen.push(progress.done));
    await __VELMOR_HOST__.invoke("mail_history", { accountId: args[0], folder: "Archive", job: "1", onProgress });
    return [...seen];`;

  const done = await app.main.evaluate<number[]>(download, ACCOUNT_ID);

  expect(done.length).toBeGreaterThan(1);
  expect(done).toEqual(done.toSorted((a, b) => a - b));
  expect(done.at(-1)).toBe(600);
});

test("half of an emoji does not fail a call", async () => {
  await app.main.evaluate(
    `await __VELMOR_HOST__.invoke("journal_write", { level: "info", scope: "test", message: "coupé 🌿".slice(0, -1) });`,
  );
  expect(await app.world.profile.readJournal()).toContain("coupé \uFFFD");
});

test("a file of 40 MiB crosses both ways unchanged", async () => {
  const compose = await app.openWindow("compose-1");
  const roundTrip = `const draftId = crypto.randomUUID();
    const block = btoa(String.fromCharCode(...crypto.getRandomValues(new Uint8Array(3 * 1024))));
    const data = block.repeat(Math.floor((40 * 1024) / 3));
    const file = { draftId, name: "film.bin", mimeType: "application/octet-stream", data };
    const { id } = await __VELMOR_HOST__.invoke("draft_attachment_put", file);
    return data === (await __VELMOR_HOST__.invoke("draft_attachment_get", { draftId, attachmentId: id }));`;

  expect(await compose.evaluate(roundTrip)).toBe(true);
});
