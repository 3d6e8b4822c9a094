import { expect, it } from "vitest";
import { avatarColour, messageInitials } from "./avatars";
import { sampleSummary } from "./mailSamples";
import { messageRow } from "./messageRow";
import { searchText } from "./searchText";

const rowOf = (uid: number, fromName: string, fromAddress: string, subject = "Réunion") =>
  messageRow(uid, "a", "INBOX", 1, sampleSummary(uid, { fromName, fromAddress, subject }));

it("shows each sender as its own, however many messages share a name or a joined text", () => {
  const senders: [string, string][] = [
    ["Hélène Martin", "helene@exemple.fr"],
    ["Hélène Martin", "h.martin@exemple.fr"],
    ["Hélène Martin", ""],
    ["c", "ab"],
    ["bc", "a"],
    ["ΟΔΥΣΣΕΑΣ", "odysseas@exemple.gr"],
    ["", "zoe@exemple.fr"],
  ];
  // Twice over, so that the second row of each sender is made from what the first one left.
  for (const uid of [1, 2])
    for (const [name, address] of senders) {
      const row = rowOf(uid, name, address, "ΣΟΦΊΑ Éric");
      const sender = name || address;
      expect([row.sender, row.initials, row.color, row.searchable]).toEqual([
        sender,
        messageInitials(sender),
        avatarColour(address || sender),
        searchText(`${sender} ${address} ΣΟΦΊΑ Éric`),
      ]);
    }
});
