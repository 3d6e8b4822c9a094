import { expect, it } from "vitest";
import { messageRow } from "../records";
import { sampleSummary } from "../records/mailSamples";
import { type ReplyMode, replyPrefill } from "./replyPrefill";

const summary = sampleSummary(12, {
  subject: "RE: Tr :fwd: Retour : jeudi",
  to: ["Moi <MOI@exemple.fr>", "Jean <Direction> <j@x.fr>", "J@x.fr", " "],
  cc: ["j@x.fr", "Jeanne@exemple.fr", "Zoé <z@x.fr>"],
});

it.each<[ReplyMode, string[], string[], string]>([
  ["reply", ["jeanne@exemple.fr"], [], "Re : Retour : jeudi"],
  ["replyAll", ["jeanne@exemple.fr", "j@x.fr"], ["z@x.fr"], "Re : Retour : jeudi"],
  ["forward", [], [], "Tr : Retour : jeudi"],
])("prepares %s", (mode, to, cc, subject) => {
  expect(replyPrefill(messageRow(1, "a", "INBOX", 7, summary), mode, "moi@exemple.fr")).toEqual({
    mode,
    accountId: "a",
    to,
    cc,
    subject,
    original: { folder: "INBOX", uid: 12 },
  });
});
