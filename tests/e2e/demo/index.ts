import { folderPath } from "../support/mailbox";
import type { Users } from "../support/servers";
import type { World } from "../support/world";
import { fillCalendars } from "./calendars";
import { fillAddressBooks } from "./contacts";
import { fillMailbox, NEWSLETTERS } from "./messages";
import { colleagues, fullName, me, SCHOOL } from "./people";

const users: Users = [me.address, colleagues.principal.address];

function rule(id: string, name: string, sender: string, actions: object[]) {
  const conditions = [{ field: "from", operator: "contains", value: sender }];
  return { id, name, enabled: true, matchMode: "all", conditions, actions, activeSince: new Date().toISOString() };
}

async function prepare(world: World): Promise<void> {
  const signature = { enabled: true, text: `${fullName(me)}\n${me.title}\n${SCHOOL}` };
  await Promise.all([
    fillMailbox(world.servers.mailbox()),
    fillCalendars(world.servers.dav),
    fillAddressBooks(world.servers.dav),
    world.registerAccount({ displayName: fullName(me), signature }),
    world.profile.writeData("rules.json", [
      rule("demo-letters", "Classer les lettres d’information", "cahier-des-sciences.example", [
        { type: "markRead" },
        { type: "moveTo", folder: folderPath(NEWSLETTERS) },
      ]),
      rule("demo-principal", "Messages de la direction", colleagues.principal.address, [{ type: "markImportant" }]),
    ]),
  ]);
}

/** A teacher's mail, calendars, contacts and rules, dated around today. It serves as the options of an `App` too. */
export const demo = { users, prepare };
