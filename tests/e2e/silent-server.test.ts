import { once } from "node:events";
import { type AddressInfo, createServer } from "node:net";
import { expect, test } from "vitest";
import { appForSuite } from "./support/suite";
import { waitFor } from "./support/waiting";
import { ACCOUNT_ID } from "./support/world";

const SILENT_ID = "acc-silent";

let connections = 0;
const silent = createServer((socket) => {
  connections++;
  socket.on("error", () => undefined).on("close", () => connections--);
  socket.resume();
});

const app = appForSuite({
  async prepare(world) {
    await once(silent.listen(0, "127.0.0.1").unref(), "listening");
    const { port } = silent.address() as AddressInfo;
    const account = world.servers.account();
    const dav = { enabled: true, baseUrl: `https://127.0.0.1:${port}/` };
    const imap = { ...account.imap, host: "127.0.0.1", port };
    await world.profile.writeData("accounts.json", [
      { ...account, id: SILENT_ID, displayName: "Muet", imap, caldav: dav, carddav: dav },
      { ...account, id: ACCOUNT_ID },
    ]);
    for (const id of [SILENT_ID, ACCOUNT_ID]) await world.profile.storePassword(id, world.servers.password);
    await world.servers.mailbox().deliver({ from: "jean@exemple.fr", subject: "Malgré tout", text: "Bonjour" });
  },
});

test("a server that never answers holds neither the other account nor the exit", async () => {
  const inbox = { accountId: ACCOUNT_ID, folder: "INBOX", limit: 10 };
  expect(await app.main.invoke("mail_messages", inbox)).toMatchObject({ messages: [{ subject: "Malgré tout" }] });

  // Each would wait 20 seconds for its greeting, one after the other.
  const unawaited = "for (let call = 0; call < 3; call++) void __VELMOR_HOST__.invoke('mail_folders', args[0]);";
  await app.main.evaluate(unawaited, { accountId: SILENT_ID });
  await waitFor("the watcher and a call to be waiting", () => connections >= 2);

  const start = performance.now();
  expect(await app.quit()).toBe(0);
  expect(performance.now() - start).toBeLessThan(10_000);
});
