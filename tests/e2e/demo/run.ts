// Opens the real program on the user's own display, with the demo's profile, keyring and servers, and removes them after.
import { homedir } from "node:os";
import { join } from "node:path";
import { Background, type Environment } from "../support/processes";
import { EXECUTABLE, World } from "../support/world";
import { demo } from "./index";

/** The user's screen and sound, which are found through folders that the demo's profile replaces. */
function desktopEnvironment(): Environment {
  const { DISPLAY, WAYLAND_DISPLAY, XAUTHORITY, XDG_RUNTIME_DIR, GTK_THEME, TZ } = process.env;
  return {
    DISPLAY,
    XAUTHORITY: XAUTHORITY ?? join(homedir(), ".Xauthority"),
    WAYLAND_DISPLAY,
    ...(XDG_RUNTIME_DIR && { XDG_RUNTIME_DIR }),
    GTK_THEME,
    TZ,
  };
}

const interrupted = new Promise((done) => ["SIGINT", "SIGTERM", "SIGHUP"].forEach((name) => process.on(name, done)));

const world = await World.start(demo);
try {
  await demo.prepare(world);
  console.log(`The demo's address is ${demo.users[0]}: mail sent to it arrives, and none leaves this machine.`);
  console.log("Close the window to end the demo and remove all that it made.");
  const program = new Background([EXECUTABLE], { ...world.env, ...desktopEnvironment() });
  await Promise.race([program.ended, interrupted]);
  if ((await program.end("SIGTERM")) !== 0) {
    console.error(program.errors);
    process.exitCode = 1;
  }
} finally {
  await world.stop();
}
