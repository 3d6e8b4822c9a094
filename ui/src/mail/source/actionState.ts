import { type MessageRow, READ_ONLY_NOTICE } from "../../records";
import type { MailState } from "./mailState";

export type Availability = { enabled: true; reason?: undefined } | { enabled: false; reason: string };
export type MoveRole = "archive" | "trash" | "junk";
export type ActionState = Record<"flags" | "move" | MoveRole, Availability>;
export type LabelStorage = "server" | "local" | "unknown";

export type Location = Pick<MessageRow, "accountId" | "folderId">;

const ROLE_TEXTS: Record<MoveRole, { name: string; alreadyThere: string }> = {
  archive: { name: "Archives", alreadyThere: "Déjà dans les Archives." },
  trash: { name: "Corbeille", alreadyThere: "Déjà dans la Corbeille : la suppression définitive n’est pas proposée." },
  junk: { name: "Indésirables", alreadyThere: "Déjà dans les Indésirables." },
};

const SEVERAL_ACCOUNTS = "Déplacement impossible entre plusieurs comptes : sélectionnez les messages d’un seul compte.";

function unless(reason: string | undefined): Availability {
  return reason === undefined ? { enabled: true } : { enabled: false, reason };
}

/** One message of each folder: what may be done with a message depends only on where it is. */
export function locationsOf(rows: readonly MessageRow[]): Location[] {
  const locations = new Map<string, Location>();
  let previous: string | undefined;
  for (const row of rows) {
    if (row.folderId !== previous) locations.set(row.folderId, row);
    previous = row.folderId;
  }
  return [...locations.values()];
}

/** Why one of these messages cannot be changed on the server, if so. */
export function readOnlyReason({ accounts, access }: MailState, locations: readonly Location[]): string | undefined {
  const inReadOnlyAccount = ({ accountId }: Location) => accounts.find(({ id }) => id === accountId)?.readOnly;
  if (locations.some(inReadOnlyAccount)) return READ_ONLY_NOTICE;
  if (locations.some(({ folderId }) => access.get(folderId)?.readOnly))
    return "Dossier en lecture seule sur le serveur.";
  return undefined;
}

export function isReadOnly(state: MailState, location: Location): boolean {
  return readOnlyReason(state, [location]) !== undefined;
}

export function labelStorage(state: MailState, location: Location): LabelStorage {
  if (isReadOnly(state, location)) return "local";
  const access = state.access.get(location.folderId);
  if (!access) return "unknown";
  return access.customKeywords ? "server" : "local";
}

/** The core makes a missing archive or trash at its first use, as it does for the Sent folder; never a junk folder. */
const MADE_WHEN_MISSING: ReadonlySet<MoveRole> = new Set(["archive", "trash"]);

function roleRefusal({ folders }: MailState, { accountId, folderId }: Location, role: MoveRole): string | undefined {
  const target = folders.find((folder) => folder.accountId === accountId && folder.role === role && folder.selectable);
  if (!target)
    return MADE_WHEN_MISSING.has(role) ? undefined : `Aucun dossier « ${ROLE_TEXTS[role].name} » sur ce compte.`;
  return target.id === folderId ? ROLE_TEXTS[role].alreadyThere : undefined;
}

export function actionState(state: MailState, rows: readonly MessageRow[]): ActionState {
  const locations = locationsOf(rows);
  const refusal = rows.length === 0 ? "Aucun message sélectionné." : readOnlyReason(state, locations);
  const toRole = (role: MoveRole) =>
    unless(refusal ?? locations.map((location) => roleRefusal(state, location, role)).find(Boolean));
  const accountCount = new Set(locations.map(({ accountId }) => accountId)).size;
  return {
    flags: unless(refusal),
    archive: toRole("archive"),
    trash: toRole("trash"),
    junk: toRole("junk"),
    move: unless(refusal ?? (accountCount > 1 ? SEVERAL_ACCOUNTS : undefined)),
  };
}
