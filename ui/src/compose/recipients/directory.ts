import { type AccountConfig, api, type ContactsResult, errorText, journalError } from "../../bridge";
import { createStore, type ReadableStore } from "../../kit";
import { bookGroups, type Contact, type ContactGroup, contactRecord, groupRecord } from "../../records";

/** The contacts and groups of all accounts, as far as they have been read. */
export interface Directory {
  contacts: Contact[];
  groups: ContactGroup[];
  /** The accounts whose local address books could be read. */
  loadedAccounts: string[];
  warnings: string[];
}

export const EMPTY_DIRECTORY: Directory = { contacts: [], groups: [], loadedAccounts: [], warnings: [] };

function entriesOf(result: ContactsResult): Pick<Directory, "contacts" | "groups"> {
  const contacts = result.contacts.map(contactRecord);
  const groups = result.groups.map((group) => groupRecord(group, contacts));
  return { contacts, groups: [...groups, ...bookGroups(result.addressBooks, contacts)] };
}

/** What is on this computer first, so that suggestions need not wait for the server. */
async function readAccount(account: AccountConfig, report: (share: Directory) => void): Promise<void> {
  let share = EMPTY_DIRECTORY;
  const change = (fields: Partial<Directory>) => report((share = { ...share, ...fields }));
  const warn = (text: string) => change({ warnings: [...share.warnings, account.displayName + text] });
  try {
    change({ ...entriesOf(await api.contactsLocal(account.id)), loadedAccounts: [account.id] });
  } catch (error) {
    journalError("contacts", `carnet local illisible : ${errorText(error)}`);
    warn(` : carnet local illisible (${errorText(error)}).`);
  }
  try {
    const result = await api.contactsRefresh(account.id);
    if (result.refreshed) change(entriesOf(result));
    if (result.errors.length > 0) warn(" : actualisation incomplète, les contacts déjà enregistrés restent proposés.");
  } catch (error) {
    warn(` : actualisation impossible, les contacts déjà enregistrés restent proposés (${errorText(error)}).`);
  }
}

function merge(shares: readonly Directory[]): Directory {
  return {
    contacts: shares.flatMap((share) => share.contacts),
    groups: shares.flatMap((share) => share.groups),
    loadedAccounts: shares.flatMap((share) => share.loadedAccounts),
    warnings: shares.flatMap((share) => share.warnings),
  };
}

export interface DirectoryStore extends ReadableStore<Directory> {
  load: (accounts: readonly AccountConfig[]) => Promise<unknown>;
}

export function createDirectory(): DirectoryStore {
  const store = createStore(EMPTY_DIRECTORY);
  const load = (accounts: readonly AccountConfig[]) => {
    const withContacts = accounts.filter((account) => account.carddav.enabled);
    const shares = withContacts.map(() => EMPTY_DIRECTORY);
    return Promise.all(
      withContacts.map((account, index) =>
        readAccount(account, (share) => {
          shares[index] = share;
          store.set(merge(shares));
        }),
      ),
    );
  };
  return { ...store, load };
}
