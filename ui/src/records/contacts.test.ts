import { expect, it } from "vitest";
import { bookGroups, type Contact, groupRecord } from ".";
import type { DavAddressBook } from "../bridge";

const contact = (id: string, addressBookId: string) =>
  ({ id, remoteId: `uid-${id}`, addressBookId, emails: [{ value: `${id}@x.fr` }] }) as Contact;
const CONTACTS = [contact("anne", "top"), contact("bob", "club"), contact("zoe", "top")];

it("finds a group's members by card or by address", () => {
  const members = ["uid-anne", "bob@x.fr", "ailleurs@y.fr"];
  const group = { id: "g", name: "Bureau", accountId: "a", addressBookId: "top", members, unresolvedMembers: 0 };
  expect(groupRecord(group, CONTACTS)).toMatchObject({
    memberIds: ["anne", "bob"],
    memberAddresses: ["ailleurs@y.fr"],
    memberEmails: ["bob@x.fr", "ailleurs@y.fr"],
  });
});

it("makes a group of each inner address book that holds contacts", () => {
  const books = [{ id: "top" }, { id: "club", parentId: "top" }, { id: "empty", parentId: "top" }] as DavAddressBook[];
  expect(bookGroups(books, CONTACTS)).toMatchObject([{ id: "book:club", memberIds: ["bob"] }]);
});
