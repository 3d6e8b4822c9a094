import { type DavAddressBook, errorText } from "../bridge";
import { createStore, notify } from "../kit";
import type { Contact } from "../records";
import { currentDavRecords, deleteContacts, saveContact } from "../state";
import { type ContactForm, contactForm, contactWrite } from "./contactForm";
import { deletionReport, isEditable } from "./deletion";
import type { ContactScope } from "./scopes";

/** The menu of a group or a book when it has a scope, else that of the selection. */
export interface ContactsMenu {
  x: number;
  y: number;
  scope?: ContactScope;
}

/** The book's contact that was not among those known, once the save has been read back. */
function newContact(bookId: string, known: ReadonlySet<string>): Contact | undefined {
  return currentDavRecords().contacts.find(({ addressBookId, id }) => addressBookId === bookId && !known.has(id));
}

/** One visit of the contacts view: what is open over it, and the changes that buttons, menus and keys share. */
export class ContactsVisit {
  readonly menu = createStore<ContactsMenu | null>(null);
  readonly form = createStore<ContactForm | null>(null);
  /** The contacts whose deletion awaits the user's word. */
  readonly doomed = createStore<readonly Contact[] | null>(null);
  readonly saving = createStore(false);
  /** The contact that the last save made, for the view to show in place of what was selected before. */
  readonly created = createStore<string | null>(null);

  create(book: DavAddressBook | undefined): void {
    if (book) this.form.set(contactForm(book.id));
    else notify("Aucun carnet CardDAV modifiable n’est disponible.");
  }

  edit(contact: Contact): void {
    if (!this.saving.get()) this.form.set(contactForm(contact.addressBookId, contact));
  }

  async save(form: ContactForm, books: readonly DavAddressBook[]): Promise<void> {
    const book = books.find(({ id }) => id === form.addressBookId);
    if (!book) return notify("Le carnet d’adresses n’est plus disponible.");
    const known = new Set(currentDavRecords().contacts.map(({ id }) => id));
    await this.change(async () => {
      await saveContact(book.accountId, contactWrite(form));
      this.form.set(null);
      const made = form.contact ? undefined : newContact(book.id, known);
      if (made) this.created.set(made.id);
      return "Contact enregistré sur le serveur.";
    });
  }

  askToDelete(contacts: readonly Contact[]): void {
    if (contacts.some(isEditable)) this.doomed.set(contacts);
    else notify("Ces fiches sont dans un carnet en lecture seule.");
  }

  async delete(contacts: readonly Contact[]): Promise<void> {
    const editable = contacts.filter(isEditable);
    await this.change(async () => deletionReport(editable, await deleteContacts(editable)));
    this.doomed.set(null);
  }

  /** Runs a change on the server, and shows the text that it answers or its failure. */
  private async change(run: () => Promise<string>): Promise<void> {
    this.saving.set(true);
    await run().then(
      (text) => notify(text),
      (error) => notify(errorText(error), "error"),
    );
    this.saving.set(false);
  }
}
