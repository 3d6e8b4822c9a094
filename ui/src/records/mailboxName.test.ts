import { describe, expect, it } from "vitest";
import { readableMailboxName } from "./mailboxName";

describe("a mailbox name", () => {
  it.each([
    ["Lettres d&IBk-information", "Lettres d’information"],
    ["&AMk-t&AOk-", "Été"],
    ["Archives/&ZeVnLIqe-", "Archives/日本語"],
    ["&2D3eAQ-", "😁"],
    ["R&-D", "R&D"],
    ["INBOX", "INBOX"],
    // What does not decode stays as the server wrote it.
    ["&AMk", "&AMk"],
    ["&2D0-", "&2D0-"],
    ["&AM-", "&AM-"],
  ])("%s reads %s", (name, readable) => {
    expect(readableMailboxName(name)).toBe(readable);
  });
});
