import type { DavAddressBook } from "../bridge";
import { bookSizes, subBooks } from "./books";
import type { ContactScope, Directory } from "./scopes";

export interface Diagnosis {
  title: string;
  detail: string;
  /** Those whose state explains it. */
  books?: DavAddressBook[];
}

function contactsBelow(book: DavAddressBook, { addressBooks, contacts }: Directory): number {
  const sizes = bookSizes(contacts);
  return subBooks(addressBooks, book.id).reduce((sum, line) => sum + (sizes.get(line.book.id) ?? 0), 0);
}

function diagnoseBooks(books: DavAddressBook[]): Diagnosis {
  if (books.length === 0) {
    const detail = "Aucun carnet CardDAV n’a été trouvé. Vérifiez l’adresse CardDAV dans Réglages › Comptes.";
    return { title: "Aucun carnet d’adresses", detail };
  }
  if (books.some((book) => book.error)) {
    const detail =
      "Le serveur a répondu avec une erreur pour au moins un carnet. Les fiches déjà en cache sont conservées.";
    return { title: "Contacts non synchronisés", detail, books };
  }
  if (books.every((book) => book.memberCount === 0)) {
    const detail =
      "Le serveur CardDAV n’annonce aucune fiche dans ces carnets. Les contacts visibles dans le webmail se trouvent peut-être dans un carnet partagé ou une liste non publiée en CardDAV.";
    return { title: "Carnets vides sur le serveur", detail, books };
  }
  const detail = "Des fiches sont annoncées mais aucune n’a pu être interprétée.";
  return { title: "Aucun contact affichable", detail, books };
}

/** Why a scope has no contact to show. */
export function diagnose(scope: ContactScope, directory: Directory): Diagnosis {
  if (scope.kind === "all") return diagnoseBooks(directory.addressBooks);
  if (scope.kind === "group") {
    return { title: "Aucun membre", detail: "Les membres de ce groupe ne correspondent à aucune fiche synchronisée." };
  }
  const book = directory.addressBooks.find(({ id }) => id === scope.id);
  const below = book && !book.error ? contactsBelow(book, directory) : 0;
  if (below === 0) return diagnoseBooks(book ? [book] : []);
  const detail = `Ce carnet ne contient aucune fiche directement ; ses sous-carnets en contiennent ${below}.`;
  return { title: "Fiches dans les sous-carnets", detail };
}
