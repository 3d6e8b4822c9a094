/** Where the server keeps a message. */
export interface MessageAddress {
  readonly accountId: string;
  readonly path: string;
  readonly uid: number;
}

/** Numbers messages from 1 for the page's life. A message keeps its number until its folder's UIDVALIDITY changes. */
export class MessageIdRegistry {
  private readonly idsByFolder = new Map<string, Map<number, number>>();
  private readonly addresses: MessageAddress[] = [];

  /** The function from UID to id of one folder, so that a long list builds no key for each message. */
  idsOf(accountId: string, path: string, uidValidity: number | null): (uid: number) => number {
    const key = [accountId, path, uidValidity ?? ""].join("\0");
    const ids = this.idsByFolder.get(key) ?? new Map<number, number>();
    this.idsByFolder.set(key, ids);
    return (uid) => {
      let id = ids.get(uid);
      if (id === undefined) {
        id = this.addresses.push({ accountId, path, uid });
        ids.set(uid, id);
      }
      return id;
    };
  }

  addressOf(id: number): MessageAddress | undefined {
    return this.addresses[id - 1];
  }
}
