import type { RulesImportItem, RulesImportSelection } from "../../bridge";

/** The destination that stands for creating the folder that the rule asks for. */
export const CREATE_FOLDER = "__create__";

/** What the user made of one rule of the file. */
export interface ImportChoice {
  item: RulesImportItem;
  selected: boolean;
  /** A folder's path, `CREATE_FOLDER`, or empty. */
  destination: string;
}

export function initialChoice(item: RulesImportItem): ImportChoice {
  const isRepeated = item.duplicate === "identical" || item.duplicate === "file";
  return { item, selected: !item.error && !isRepeated, destination: item.folder?.matchedPath ?? "" };
}

export function importRequest(choices: ImportChoice[]) {
  const selected = choices.filter((choice) => choice.selected);
  const toCreate = selected.flatMap(({ item, destination }) =>
    destination === CREATE_FOLDER && item.folder ? item.folder.label : [],
  );
  return {
    selections: selected.map(({ item: { index }, destination }): RulesImportSelection => {
      const createFolder = destination === CREATE_FOLDER;
      return { index, createFolder, folder: createFolder ? null : destination || null };
    }),
    lacksDestination: selected.some(({ item, destination }) => item.folder && !destination),
    foldersToCreate: [...new Set(toCreate)],
  };
}

export function duplicateText({ duplicate, duplicateOf }: RulesImportItem): string {
  switch (duplicate) {
    case "identical":
      return `Déjà présente sur ce compte (« ${duplicateOf} »)`;
    case "file":
      return `En double dans ce fichier (« ${duplicateOf} »)`;
    case "sameName":
      return "Une règle différente porte déjà ce nom : elle ne sera pas remplacée, celle-ci sera renommée";
    case null:
      return "";
  }
}
