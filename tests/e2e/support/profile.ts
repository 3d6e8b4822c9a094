import { mkdir, readFile, writeFile } from "node:fs/promises";
import { join } from "node:path";
import { Background, type Environment, run } from "./processes";

export const IDENTIFIER = "fr.velmor.desktop";

/**
 * A home whose every folder is under `home`. The XDG folders are named too: some libraries find the user's cache from
 * the password database rather than HOME, as the web engine's drawing does for its shader cache.
 */
export function homeEnvironment(home: string): Record<string, string> {
  return {
    HOME: home,
    XDG_CACHE_HOME: join(home, ".cache"),
    XDG_CONFIG_HOME: join(home, ".config"),
    XDG_DATA_HOME: join(home, ".local/share"),
    XDG_STATE_HOME: join(home, ".local/state"),
  };
}

/** A throw-away user: a home folder, a session bus, and an unlocked keyring. */
export class Profile {
  readonly env: Environment;
  readonly dataFolder: string;
  readonly downloadsFolder: string;
  private bus?: Background;
  private keyring?: Background;

  constructor(readonly home: string) {
    this.dataFolder = join(home, ".local/share", IDENTIFIER);
    this.downloadsFolder = join(home, "Downloads");
    this.env = {
      PATH: process.env.PATH,
      ...homeEnvironment(home),
      LANG: "C.UTF-8",
      XDG_RUNTIME_DIR: join(home, "run"),
      DBUS_SESSION_BUS_ADDRESS: `unix:path=${join(home, "run/bus")}`,
      NO_AT_BRIDGE: "1",
      GSETTINGS_BACKEND: "keyfile",
    };
  }

  async start(): Promise<void> {
    for (const folder of [join(this.home, "run"), this.dataFolder, this.downloadsFolder]) {
      await mkdir(folder, { recursive: true, mode: 0o700 });
    }
    const options = [
      `--config-file=${join(import.meta.dirname, "session-bus.conf")}`,
      `--address=${this.env.DBUS_SESSION_BUS_ADDRESS}`,
    ];
    this.bus = new Background(["dbus-daemon", "--nofork", "--print-address", ...options], this.env);
    await this.bus.firstLine();
    await this.startKeyring();
  }

  async stop(): Promise<void> {
    await this.stopKeyring();
    await this.bus?.end();
  }

  async startKeyring(): Promise<void> {
    const command = ["gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"];
    this.keyring = new Background(command, this.env, "test");
    await this.keyring.waitFor("the keyring", async () =>
      (await this.askKeyring("ReadAlias", "string:default")).includes("login"),
    );
  }

  async stopKeyring(): Promise<void> {
    await this.keyring?.end();
  }

  /** Nothing on this bus can prompt for its password: it stays locked until it is started again. */
  async lockKeyring(): Promise<void> {
    await this.askKeyring("Lock", "array:objpath:/org/freedesktop/secrets/collection/login");
  }

  /** A keyring that answers nothing, like one whose prompt the user has not seen. */
  freezeKeyring(): void {
    void this.keyring?.end("SIGSTOP");
  }

  async storePassword(name: string, password: string): Promise<void> {
    const command = ["secret-tool", "store", `--label=${name}.${IDENTIFIER}`, "service", IDENTIFIER, "username", name];
    await run(command, { env: this.env, input: password });
  }

  /** Nothing when the keyring has no such entry. */
  readPassword(name: string): Promise<string | undefined> {
    const command = ["secret-tool", "lookup", "service", IDENTIFIER, "username", name];
    return run(command, { env: this.env }).catch(() => undefined);
  }

  readData(name: string): Promise<string> {
    return readFile(join(this.dataFolder, name), "utf8");
  }

  /** Writes a text as it stands, and anything else as JSON. */
  writeData(name: string, content: unknown): Promise<void> {
    return writeFile(join(this.dataFolder, name), typeof content === "string" ? content : JSON.stringify(content));
  }

  readJournal(): Promise<string> {
    return readFile(join(this.home, ".local/state", IDENTIFIER, "logs/velmor.log"), "utf8");
  }

  /** The desktop's setting, which a running program follows. */
  async setColourScheme(scheme: "light" | "dark"): Promise<void> {
    await run(["gsettings", "set", "org.gnome.desktop.interface", "color-scheme", `prefer-${scheme}`], {
      env: this.env,
    });
  }

  private askKeyring(method: string, argument: string): Promise<string> {
    const call = ["/org/freedesktop/secrets", `org.freedesktop.Secret.Service.${method}`, argument];
    return run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.secrets", ...call], {
      env: this.env,
    });
  }
}
