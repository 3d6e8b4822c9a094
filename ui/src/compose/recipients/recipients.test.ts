import { afterEach, expect, it, vi } from "vitest";
import { type AccountConfig, api, type ContactsResult, type DraftGroup } from "../../bridge";
import type { Contact, ContactGroup } from "../../records";
import { createDirectory, EMPTY_DIRECTORY } from "./directory";
import { groupChange } from "./groupChanges";
import { expandRecipients, groupRecipient } from "./groups";
import type { RecipientLine } from "./lines";
import { indexDirectory, suggest } from "./suggestions";

function contact(firstName: string, lastName: string, ...addresses: string[]) {
  const emails = addresses.map((value) => ({ value, label: "" }));
  return {
    id: firstName,
    accountId: "a",
    firstName,
    lastName,
    displayName: `${firstName} ${lastName}`,
    emails,
  } as Contact;
}

function group(name: string, fields: Partial<ContactGroup> = {}) {
  return {
    id: name,
    accountId: "a",
    name,
    memberIds: [],
    memberAddresses: [],
    memberEmails: [],
    ...fields,
  } as ContactGroup;
}

const line = (fields: Partial<RecipientLine> = {}): RecipientLine => ({
  addresses: [],
  groups: [],
  typed: "",
  ...fields,
});
const recipient = (memberEmails: string[], excluded: string[] = []): DraftGroup => ({
  ...groupRecipient(group("Classe", { memberEmails }), [], "cc"),
  excluded,
});

afterEach(() => vi.restoreAllMocks());

it("suggests three groups at most, then the contacts that match best, without what the line has", () => {
  const index = indexDirectory({
    contacts: [
      contact("Amélie", "Aubert", "a@x.fr"),
      contact("Jean-Mélik", "Blanc", "b@x.fr"),
      contact("Mélanie", "Zola", "z2@x.fr", "z1@x.fr", "Deja@x.fr"),
      contact("Mel", "Durand", "Z1@x.fr"),
      contact("Paul", "Roux", "p@x.fr"),
    ],
    groups: ["Caramel", "Les mélomanes", "Mélèze", "Melons", "Mêlée"].map((name) => group(name)),
  });
  const shown = (typed: string) =>
    suggest(
      index,
      line({ typed, addresses: ["deja@x.fr"], groups: [groupRecipient(group("Melons"), [], "to")] }),
      "to",
    ).map((each) => (each.kind === "group" ? each.group.name : each.address));

  expect(shown("MEL")).toEqual(["Mêlée", "Mélèze", "Les mélomanes", "Z1@x.fr", "z2@x.fr", "b@x.fr", "a@x.fr"]);
  expect(shown("roux pa")).toEqual(["p@x.fr"]);
  expect(shown("  ")).toEqual([]);
});

it("resolves a group to the valid addresses of its members, each once", () => {
  const contacts = [contact("Léa", "Roux", " lea@x.fr", "autre@x.fr"), contact("Sans", "Adresse")];
  const members = { memberIds: ["Léa", "Sans"], memberAddresses: ["urn:uuid:1", "seul@x.fr", "SEUL@x.fr"] };
  expect(groupRecipient(group("Club", members), contacts, "to").members).toEqual([
    { email: "seul@x.fr", name: "" },
    { email: "lea@x.fr", name: "Léa Roux" },
  ]);
});

it("writes groups out without their unticked members, and keeps an address where it comes first", () => {
  const cc = line({ groups: [recipient(["A@x.fr", "B@x.fr", "c@x.fr"], ["b@x.fr"])] });
  expect(
    expandRecipients({ to: line({ addresses: ["a@x.fr"] }), cc, bcc: line({ addresses: ["C@x.fr", "d@x.fr"] }) }),
  ).toEqual({
    to: ["a@x.fr"],
    cc: ["c@x.fr"],
    bcc: ["d@x.fr"],
  });
});

it("tells how a stored group differs from the address book, once that is read", () => {
  const stored = recipient(["a@x.fr", "b@x.fr"], ["a@x.fr"]);
  const change = (groups: ContactGroup[], loadedAccounts = ["a"]) =>
    groupChange(stored, { ...EMPTY_DIRECTORY, groups, loadedAccounts });

  expect(change([], ["another"])).toBeUndefined();
  expect(change([group("Classe", { memberEmails: ["B@x.fr", "a@x.fr"] })])).toBeUndefined();
  expect(change([])?.text).toContain("(Cc) n’existe plus dans le carnet : les 1 destinataires");

  const changed = change([group("6e B", { id: "Classe", memberEmails: ["a@x.fr", "c@x.fr", "d@x.fr"] })]);
  expect(changed?.text).toContain(
    ": 2 nouveaux membres non ajoutés, 1 membre retiré du carnet mais toujours destinataire, nom modifié.",
  );
  expect(changed?.updated).toMatchObject({ name: "6e B", members: { length: 3 }, excluded: ["a@x.fr"] });
});

it("keeps the local contacts when the refresh brings nothing, and says so", async () => {
  const result = (fields: object) =>
    ({
      contacts: [],
      groups: [],
      addressBooks: [],
      errors: [],
      syncedAt: null,
      refreshed: false,
      ...fields,
    }) as ContactsResult;
  vi.spyOn(api, "contactsLocal").mockResolvedValue(result({ contacts: [contact("Léa", "Roux")] }));
  vi.spyOn(api, "contactsRefresh").mockResolvedValue(result({ errors: ["panne"] }));
  const directory = createDirectory();

  await directory.load([{ id: "a", displayName: "École", carddav: { enabled: true } } as AccountConfig]);

  expect(directory.get()).toMatchObject({
    contacts: [{ id: "Léa" }],
    loadedAccounts: ["a"],
    warnings: ["École : actualisation incomplète, les contacts déjà enregistrés restent proposés."],
  });
});
