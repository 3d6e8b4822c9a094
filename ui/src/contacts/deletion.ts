import { type Contact, counted } from "../records";
import type { DeletionOutcome } from "../state";

export const READ_ONLY_BOOK = "Carnet en lecture seule.";

/** A change needs to know where the card lies and which version of it was read. */
export function isEditable({ editable, accountId, addressBookId, resourceId, etag }: Contact): boolean {
  return editable && [accountId, addressBookId, resourceId, etag].every(Boolean);
}

function only(contacts: readonly Contact[]): Contact | undefined {
  return contacts.length === 1 ? contacts[0] : undefined;
}

/** What to ask before deleting those of these contacts that can be. */
export function deletionQuestion(contacts: readonly Contact[]): { title: string; paragraphs: string[] } {
  const editable = contacts.filter(isEditable);
  const single = only(editable);
  const effect = single
    ? "La fiche sera supprimée du serveur CardDAV."
    : "Les fiches seront supprimées du serveur CardDAV.";
  const paragraphs = [`${effect} Cette action est définitive.`];
  const skipped = contacts.length - editable.length;
  if (skipped > 0) {
    const fate = skipped > 1 ? "seront ignorées" : "sera ignorée";
    paragraphs.push(`${counted(skipped, "fiche")} d’un carnet en lecture seule ${fate}.`);
  }
  return {
    title: single ? `Supprimer « ${single.displayName} » ?` : `Supprimer ${editable.length} contacts ?`,
    paragraphs,
  };
}

export function deletionReport(contacts: readonly Contact[], { deleted, errors }: DeletionOutcome): string {
  if (errors.length > 0) return `${counted(deleted, "supprimé")}, ${errors.length} en échec : ${errors[0]}`;
  const single = only(contacts);
  return single ? `« ${single.displayName} » supprimé.` : `${deleted} contacts supprimés.`;
}
