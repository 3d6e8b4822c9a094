import { expect, test } from "vitest";
import { run } from "./support/processes";
import { appForSuite } from "./support/suite";

const app = appForSuite({ prepare: () => Promise.resolve() });

const SMTP_PASSWORD = " mot de passe d’été 🌿 ";
let accountId = "";

const listFolders = () => app.main.invoke<unknown[]>("mail_folders", { accountId });

function addAccount(user?: string): Promise<{ id: string }> {
  const { servers } = app.world;
  const account = servers.account(user);
  const smtp = { ...account.smtp, sameCredentials: false, username: "envoi" };
  const passwords = { password: servers.password, smtpPassword: SMTP_PASSWORD };
  return app.main.invoke("account_add", { account: { ...account, smtp }, ...passwords });
}

test("passwords go to the keyring and to no file, and serve the next launch", async () => {
  const { profile } = app.world;
  accountId = (await addAccount()).id;
  expect(await profile.readPassword(`${accountId}:smtp`)).toBe(SMTP_PASSWORD);

  await app.restart();

  expect(await listFolders()).not.toHaveLength(0);
  await expect(run(["grep", "-rlF", SMTP_PASSWORD, profile.home])).rejects.toMatchObject({ code: 1 });
});

test("a locked or absent keyring is a failure of the keyring, not a missing password", async () => {
  const { profile, servers } = app.world;
  await profile.lockKeyring();
  await app.restart();
  await expect(listFolders()).rejects.toMatchObject({ code: "keychain" });

  await profile.stopKeyring();
  await expect(listFolders()).rejects.toMatchObject({ code: "keychain" });
  await expect(addAccount(servers.users[1])).rejects.toMatchObject({ code: "keychain" });

  await profile.startKeyring();
  expect(await listFolders()).not.toHaveLength(0);
});

test("a keyring that does not answer holds up neither the window nor the exit", async () => {
  const { profile } = app.world;
  profile.freezeKeyring();
  await app.restart();
  await app.main.evaluate("void __VELMOR_HOST__.invoke('mail_folders', { accountId: args[0] });", accountId);

  const start = Date.now();
  expect(await app.main.invoke("engine_status")).toMatchObject({ accounts: 1 });
  expect(await app.quit()).toBe(0);
  expect(Date.now() - start).toBeLessThan(15_000); // The bus itself gives up on a call after 25 s.

  await profile.stopKeyring();
  await profile.startKeyring();
});

test("a password that has gone is reported as missing, and removing the account removes the other", async () => {
  const { profile } = app.world;
  await run(["secret-tool", "clear", "username", accountId], { env: profile.env });
  await app.restart();
  await expect(listFolders()).rejects.toMatchObject({ code: "credential_missing" });

  await app.main.invoke("account_remove", { accountId });

  expect(await profile.readPassword(`${accountId}:smtp`)).toBeUndefined();
});
