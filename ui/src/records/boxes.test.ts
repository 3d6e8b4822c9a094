import { describe, expect, it } from "vitest";
import { boxMessages, boxUnreadCount, folderRow, messageRow, searchMessages, type UnifiedRole } from ".";
import type { FolderRole, MessageSummary } from "../bridge";
import { sampleFolder, sampleSummary } from "./mailSamples";

const row = (uid: number, changes: Partial<MessageSummary>) =>
  messageRow(uid, "a", "INBOX", 1, sampleSummary(uid, changes));

it("fills in what a message lacks, an impossible date included", () => {
  for (const date of ["", "2026-02-45T25:00:00+99:00"]) {
    expect(row(1, { date, subject: "", fromName: "", fromAddress: "" })).toMatchObject({
      receivedAt: "1970-01-01T00:00:00.000Z",
      subject: "(Sans objet)",
      sender: "Expéditeur inconnu",
      initials: "EI",
    });
  }
});

describe("unified boxes", () => {
  const copy = { messageId: "same@x" };
  const reply = { messageId: "reply@x", seen: true };
  const mailbox: [string, FolderRole, MessageSummary[]][] = [
    ["a", "inbox", [sampleSummary(9, { seen: true, flagged: true }), sampleSummary(2, copy)]],
    ["a", "archive", [sampleSummary(10, reply), sampleSummary(8), sampleSummary(3, copy)]],
    ["a", "sent", [sampleSummary(11, reply), sampleSummary(4)]],
    ["a", "trash", [sampleSummary(5, { flagged: true })]],
    ["a", "all", [sampleSummary(6)]],
    ["b", "inbox", [sampleSummary(7, copy), sampleSummary(1)]],
  ];
  const folders = mailbox.map(([account, role]) => folderRow(account, sampleFolder(role, role)));
  const messages = new Map(
    mailbox.map(([account, role, summaries]) => [
      `${account}:${role}`,
      summaries.map((summary) => messageRow(summary.uid, account, role, 1, summary)),
    ]),
  );

  it.each<[UnifiedRole, number[], number]>([
    ["inbox", [9, 7, 2, 1], 3],
    ["all", [10, 9, 8, 7, 4, 2, 1], 5],
    ["unread", [8, 7, 2, 1], 4],
    ["favorites", [9], 0],
    ["sent", [11, 4], 1],
  ])("%s holds %j", (role, ids, unread) => {
    const scope = { kind: "unified", role } as const;
    expect(boxMessages(messages, folders, scope).map(({ id }) => id)).toEqual(ids);
    expect(boxUnreadCount(messages, folders, scope)).toBe(unread);
  });
});

it("searches for every word, whatever its accents and case, among the rows of the filter", () => {
  const rows = [row(1, { subject: "Été à Zürich", hasAttachments: true }), row(2, { subject: "L’été", seen: true })];
  const found = (...[filter, query]: [Parameters<typeof searchMessages>[1], string]) =>
    searchMessages(rows, filter, query).map(({ id }) => id);
  expect(found("all", "ete")).toEqual([1, 2]);
  expect(found("all", " ÉTÉ  zurich jeanne@")).toEqual([1]);
  expect(found("unread", "l’ete")).toEqual([]);
  expect(found("attachments", "")).toEqual([1]);
});
