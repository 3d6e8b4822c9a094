import { expect, it } from "vitest";
import { compareContacts, labelWords, listName } from "./contactNames";

const named = (firstName: string, lastName: string, displayName = "") => ({ firstName, lastName, displayName });

it("lists contacts by last name, whatever their accents and case, and numbers by value", () => {
  const contacts = [named("", "", "Salle 10"), named("Zoé", "émery"), named("", "", "Salle 9"), named("Anne", "Emery")];
  expect(contacts.sort(compareContacts).map(listName)).toEqual(["EMERY Anne", "ÉMERY Zoé", "Salle 9", "Salle 10"]);
});

it.each([
  ["INTERNET,type=WORK;pref", "email", "Travail"],
  ["cell,iphone,home,voice", "phone", "Mobile · Domicile"],
  ["voice", "email", "Téléphone"],
  ["x-école", "email", "École"],
  ["internet", "email", "E-mail"],
  ["", "phone", "Téléphone"],
  ["HOME,FAX", "phone", "Domicile · Fax"],
  ["VOICE,CELL", "phone", "Mobile"],
  ["INTERNET,WORK", "email", "Travail"],
] as const)("words the label %j", (label, kind, words) => {
  expect(labelWords(label, kind)).toBe(words);
});
