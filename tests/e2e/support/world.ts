import { chmod, mkdtemp, rm } from "node:fs/promises";
import { join, resolve } from "node:path";
import { type Environment, REPOSITORY } from "./processes";
import { Profile } from "./profile";
import { type DavServerKind, type FolderLayout, type MailStorage, Servers, type Users } from "./servers";

export const EXECUTABLE = resolve(REPOSITORY, process.env.VELMOR_EXECUTABLE ?? "build/release/velmor");

export const ACCOUNT_ID = "acc-1";

export interface WorldOptions {
  users?: Users;
  storage?: MailStorage;
  layout?: FolderLayout;
  dav?: DavServerKind;
}

/** Everything around the program but a display: a user's profile and the servers, in one temporary folder. */
export class World {
  readonly profile: Profile;
  readonly servers: Servers;

  private constructor(
    readonly folder: string,
    { users = ["alice@test.invalid", "bob@test.invalid"], storage = "maildir", layout = "flat", dav }: WorldOptions,
  ) {
    this.profile = new Profile(join(folder, "home"));
    this.servers = new Servers(join(folder, "servers"), users, storage, layout, dav);
  }

  static async start(options: WorldOptions = {}): Promise<World> {
    // Not TMPDIR: sockets need a short path, and under root the servers' user must be able to reach it.
    const world = new World(await mkdtemp("/tmp/velmor-"), options);
    await chmod(world.folder, 0o711);
    await Promise.all([world.profile.start(), world.servers.start()]);
    return world;
  }

  async stop(): Promise<void> {
    await Promise.all([this.profile.stop(), this.servers.stop()]);
    // The web engine's processes may still be writing as they end.
    await rm(this.folder, { recursive: true, force: true, maxRetries: 10 });
  }

  /** What makes the program live in this profile and trust these servers. */
  get env(): Environment {
    return { ...this.profile.env, SSL_CERT_FILE: this.servers.setting("CA_FILE") };
  }

  /** Gives the profile its account, as if the user had added it earlier. `changes` replace fields of the record. */
  async registerAccount(changes: object = {}): Promise<void> {
    await this.profile.writeData("accounts.json", [{ id: ACCOUNT_ID, ...this.servers.account(), ...changes }]);
    await this.profile.storePassword(ACCOUNT_ID, this.servers.password);
  }
}
