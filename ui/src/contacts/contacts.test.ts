import { describe, expect, it } from "vitest";
import type { DavAddressBook } from "../bridge";
import { type Contact, contactSearch, indexLetter } from "../records";
import { bookInformation, bookTree } from "./books";
import { contactForm, contactWrite, needsName } from "./contactForm";
import { deletionQuestion, deletionReport } from "./deletion";
import { diagnose } from "./diagnosis";

const contact = (fields: Partial<Contact>) =>
  ({
    ...{ firstName: "", lastName: "", displayName: "", emails: [], phones: [] },
    ...{ editable: true, accountId: "a", addressBookId: "top", resourceId: "r", etag: "1" },
    ...fields,
  }) as Contact;

const book = (id: string, fields: Partial<DavAddressBook> = {}) =>
  ({ id, name: id, parentId: null, memberCount: 0, error: null, ...fields }) as DavAddressBook;

describe("the editor's form", () => {
  const phones = [
    { id: "w", value: "01", label: "work", primary: true },
    { id: "m", value: "06", label: "cell", primary: false },
  ];

  it.each([
    ["a deleted line", "06", ["06 cell"]],
    ["swapped lines", " 06\r\n\n01 ", ["06 cell", "01 work primary"]],
    ["a retyped line", "02\n06", ["02 work primary", "06 cell"]],
    ["a line put in front", "09\n01\n06", ["09 other", "01 work primary", "06 cell"]],
    ["a line written twice", "06\n06", ["06 cell", "06 other"]],
  ])("keeps each number's label after %s", (_, typed, expected) => {
    const write = contactWrite({ ...contactForm("top", contact({ phones })), phones: typed });
    expect(write.phones.map(({ value, label, primary }) => `${value} ${label}${primary ? " primary" : ""}`)).toEqual(
      expected,
    );
  });

  it("asks for a name where a card has or needs one, and lets one that some phone wrote without keep none", () => {
    const nameless = contact({ emails: [{ id: "e", value: "a@x.fr", label: "INTERNET", primary: false }] });
    expect(needsName({ ...contactForm("top", nameless), title: "Chef" })).toBe(false);
    expect(needsName(contactForm("top"))).toBe(true);
    expect(needsName({ ...contactForm("top", contact({ displayName: "Ana" })), displayName: " " })).toBe(true);
    expect(needsName({ ...contactForm("top"), lastName: "Roy" })).toBe(false);
  });

  it("names a new contact by its first and last names", () => {
    const typed = { firstName: "Anne", lastName: "Roy", displayName: " ", emails: "a@x.fr\nb@x.fr" };
    expect(contactWrite({ ...contactForm("top"), ...typed })).toMatchObject({
      displayName: "Anne Roy",
      resourceId: null,
      emails: [{ primary: true }, { id: "email-1", label: "other", primary: false }],
    });
  });
});

it("finds contacts by every word, in their order, and files them by letter", () => {
  const all = [
    contact({ displayName: "école du Parc" }),
    contact({ firstName: "Zoé", lastName: "de Vries", displayName: "Zoé de Vries", title: "École" }),
  ];
  const search = contactSearch(all, ({ displayName, title }) => [displayName, title]);
  expect(search("ECOLE").map(indexLetter)).toEqual(["D", "E"]);
  expect(search("école zoe")).toEqual([all[1]]);
});

it("lists each book under its parent, and an orphan at the top", () => {
  const books = [book("Zèbre"), book("b", { parentId: "Élèves" }), book("Élèves", { parentId: "gone" })];
  expect(bookTree(books).map((line) => `${line.depth} ${line.book.id}`)).toEqual(["0 Élèves", "1 b", "0 Zèbre"]);
  expect(bookInformation(book("a", { memberCount: 2, unreadableMembers: 1 }))).toBe(
    "2 fiches annoncées par le serveur · 1 fiche(s) illisible(s)",
  );
});

it.each([
  ["Aucun carnet d’adresses", []],
  ["Carnets vides sur le serveur", [book("top"), book("other", { error: "403" })]],
  ["Aucun contact affichable", [book("top", { memberCount: 3 })]],
  ["Fiches dans les sous-carnets", [book("top"), book("inner", { parentId: "top" })]],
  ["Contacts non synchronisés", [book("top", { error: "403" }), book("inner", { parentId: "top" })]],
])("explains an empty book: %s", (title, addressBooks) => {
  const directory = { addressBooks, contacts: [contact({ addressBookId: "inner" })], groups: [] };
  expect(diagnose({ kind: "book", id: "top", name: "" }, directory).title).toBe(title);
});

it("asks only about the contacts that can be deleted, and reports failures", () => {
  const both = [contact({ displayName: "Anne" }), contact({ editable: false })];
  expect(deletionQuestion(both)).toEqual({
    title: "Supprimer « Anne » ?",
    paragraphs: [
      "La fiche sera supprimée du serveur CardDAV. Cette action est définitive.",
      "1 fiche d’un carnet en lecture seule sera ignorée.",
    ],
  });
  expect(deletionReport(both, { deleted: 1, errors: ["Refusé."] })).toBe("1 supprimé, 1 en échec : Refusé.");
});
