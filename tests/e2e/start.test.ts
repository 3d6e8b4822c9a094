import { expect, test } from "vitest";
import { App } from "./support/app";

test("a program that cannot start says why, and the tests hear it at once", async () => {
  const app = new App({ programEnv: { DISPLAY: undefined } });
  const started = Date.now();
  try {
    await expect(app.start()).rejects.toThrow(
      /ended with the status 1 before its window opened:\n.*aucun affichage n’est disponible/,
    );
    // Waiting for a window that never comes would take the harness's whole patience, 30 s.
    expect(Date.now() - started).toBeLessThan(15_000);
  } finally {
    await app.stop();
  }
});
