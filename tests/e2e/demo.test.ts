import { expect, test } from "vitest";
import { demo } from "./demo";
import { ACCOUNT_ID, text } from "./support";
import { appForSuite } from "./support/suite";

const app = appForSuite(demo);

test("the demo shows its mail, and the program accepts its rules, calendars and contacts", async () => {
  await app.main.find(text(/Sortie au marais/));
  expect(await app.main.invoke("rules_list")).toHaveLength(2);

  const [start, end] = [-7, 7].map((days) => new Date(Date.now() + days * 86_400_000).toISOString());
  const request = { accountId: ACCOUNT_ID, start, end, syncCalendars: true, syncContacts: true };
  const snapshot = await app.main.invoke<Record<string, unknown[]>>("dav_sync", request);

  expect(snapshot.errors).toEqual([]);
  expect(snapshot.groups).toHaveLength(2);
  expect(snapshot.events?.length).toBeGreaterThan(20);
});
