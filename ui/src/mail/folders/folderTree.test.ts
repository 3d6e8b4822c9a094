import { expect, it } from "vitest";
import { folderRow } from "../../records";
import { sampleFolder } from "../../records/mailSamples";
import { folderOptions, withParents } from "./folderTree";

/** Each folder as its depth in ">" and its path, "+" for one that can hold messages. */
const folders = [
  "INBOX+",
  ">INBOX/Sous-dossier+",
  "Trash+",
  "Clients",
  ">Clients/Dupont",
  ">>Clients/Dupont/Archives+",
  "Shared Folders",
  ">Shared Folders/Trash+",
  ">Shared Folders/shared+",
  ">>Shared Folders/shared/Annonces+",
].map((line) => {
  const path = line.replace(/^>*/, "").replace(/\+$/, "");
  const depth = line.length - line.replace(/^>*/, "").length;
  return folderRow("a", { ...sampleFolder(path), depth, selectable: line.endsWith("+") });
});

const shown = (offers: (path: string) => boolean) =>
  withParents(folders, (folder) => folder.selectable && offers(folder.path)).map(
    ({ folder, offered }) => `${folder.path}${offered ? "" : " (x)"}`,
  );

it("shows each folder offered under the folders above it, and only those", () => {
  expect(shown(() => true)).toEqual([
    "INBOX",
    "INBOX/Sous-dossier",
    "Trash",
    "Clients (x)",
    "Clients/Dupont (x)",
    "Clients/Dupont/Archives",
    "Shared Folders (x)",
    "Shared Folders/Trash",
    "Shared Folders/shared",
    "Shared Folders/shared/Annonces",
  ]);
  // Moving out of the inbox, or looking for "Trash": the public Trash still reads as a shared one.
  expect(shown((path) => path !== "INBOX")).toEqual([
    "INBOX (x)",
    "INBOX/Sous-dossier",
    "Trash",
    ...shown(() => true).slice(3),
  ]);
  expect(shown((path) => path.endsWith("Trash"))).toEqual(["Trash", "Shared Folders (x)", "Shared Folders/Trash"]);
  expect(shown((path) => path.endsWith("Annonces"))).toEqual([
    "Shared Folders (x)",
    "Shared Folders/shared (x)",
    "Shared Folders/shared/Annonces",
  ]);
  expect(shown(() => false)).toEqual([]);
});

it("gives a list's options the same places, which only the folders offered can be chosen from", () => {
  const trashes = withParents(folders, (folder) => folder.path.endsWith("Trash"));
  expect(folderOptions(trashes, ({ path }) => path)).toEqual([
    { value: "Trash", label: "Trash", disabled: false },
    { value: "\u0000a:Shared Folders", label: "Shared Folders", disabled: true },
    { value: "Shared Folders/Trash", label: "\u00a0\u00a0Shared Folders/Trash", disabled: false },
  ]);
  // A place is never taken for a folder of the same path that is offered, as on another account.
  const options = folderOptions(
    withParents(folders, ({ selectable }) => selectable),
    ({ path }) => path,
  );
  expect(new Set(options.map(({ value }) => value)).size).toBe(options.length);
  expect(options.filter(({ disabled }) => disabled).map(({ label }) => label.trim())).toEqual([
    "Clients",
    "Clients/Dupont",
    "Shared Folders",
  ]);
});
