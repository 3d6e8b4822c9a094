import type { Condition, ConditionField, ConditionOperator, RuleAction } from "../bridge";

type Operators = [ConditionOperator, ...ConditionOperator[]];

const TEXT_OPERATORS: Operators = [
  "contains",
  "notContains",
  "is",
  "isNot",
  "startsWith",
  "endsWith",
  "isEmpty",
  "isNotEmpty",
];

/** In the order in which they are offered. A field's first operator is its default. */
export const FIELDS: Record<ConditionField, { label: string; operators: Operators }> = {
  from: { label: "Expéditeur", operators: TEXT_OPERATORS },
  to: { label: "Destinataire", operators: TEXT_OPERATORS },
  cc: { label: "Copie", operators: TEXT_OPERATORS },
  subject: { label: "Objet", operators: TEXT_OPERATORS },
  body: { label: "Corps du message", operators: TEXT_OPERATORS },
  date: { label: "Date", operators: ["after", "before"] },
  size: { label: "Taille", operators: ["greater", "less"] },
  hasAttachments: { label: "Pièces jointes", operators: ["isNotEmpty", "isEmpty"] },
  account: { label: "Compte de réception", operators: ["is", "isNot"] },
};

const OPERATOR_LABELS: Record<ConditionOperator, string> = {
  contains: "contient",
  notContains: "ne contient pas",
  is: "est",
  isNot: "n’est pas",
  startsWith: "commence par",
  endsWith: "se termine par",
  isEmpty: "est vide",
  isNotEmpty: "n’est pas vide",
  before: "avant le",
  after: "après le",
  greater: "supérieure à",
  less: "inférieure à",
};

const ATTACHMENT_LABELS: Partial<typeof OPERATOR_LABELS> = { isEmpty: "absentes", isNotEmpty: "présentes" };

/** In the order in which they are offered. */
export const ACTION_LABELS: Record<RuleAction["type"], string> = {
  moveTo: "Déplacer vers un dossier",
  archive: "Archiver",
  trash: "Mettre à la corbeille",
  markRead: "Marquer comme lu",
  markUnread: "Marquer comme non lu",
  addFlag: "Ajouter un drapeau",
  removeFlag: "Retirer le drapeau",
  markImportant: "Marquer comme important",
  removeImportant: "Retirer la mention « important »",
};

export function operatorLabel(field: ConditionField, operator: ConditionOperator): string {
  return (field === "hasAttachments" && ATTACHMENT_LABELS[operator]) || OPERATOR_LABELS[operator];
}

export function takesValue({ operator }: Condition): boolean {
  return operator !== "isEmpty" && operator !== "isNotEmpty";
}
