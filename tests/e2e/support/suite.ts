import { mkdir } from "node:fs/promises";
import { join } from "node:path";
import { afterAll, afterEach, beforeAll } from "vitest";
import { App, type AppOptions } from "./app";
import { REPOSITORY } from "./processes";

const FAILURES = join(REPOSITORY, "build/test-reports/screenshots");

/** One application for the tests of a file or of a `describe`. A failed test leaves a picture of the screen. */
export function appForSuite(options: AppOptions = {}): App {
  const app = new App(options);
  beforeAll(() => app.start());
  afterAll(() => app.stop());
  afterEach(async ({ task }) => {
    if (task.result?.state !== "fail") return;
    const file = join(FAILURES, `${task.name.replace(/\W+/g, "-")}.png`);
    await mkdir(FAILURES, { recursive: true });
    await app.display.screenshot(file);
    console.error(`The screen at that moment: ${file}`);
  });
  return app;
}
