import { execFile } from "node:child_process";
import { chmod, mkdtemp, rm, symlink, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { afterAll, beforeAll, describe, expect, test } from "vitest";
import { memoryRows } from "../../bench/support/figures";
import { Display } from "./support/display";
import { REPOSITORY, run } from "./support/processes";

// What the tests' own harness does when what it starts cannot run, and how the run's summary says so.

let folder = "";
beforeAll(async () => {
  folder = await mkdtemp(join(tmpdir(), "velmor-harness-"));
});
afterAll(() => rm(folder, { recursive: true, force: true }));

describe("a display server that cannot start is heard at once, with its own words", () => {
  test.each([
    ["is missing", null, /Xvfb ended with the status \d+ before its first line:\n.*failed to execute Xvfb/],
    [
      "exits at once",
      "echo 'Fatal server error: no screens' >&2; exit 1",
      /status 1 .*\nFatal server error: no screens/,
    ],
  ])("when Xvfb %s", async (_, script, expected) => {
    const bin = await mkdtemp(join(folder, "bin-"));
    await symlink(await run(["sh", "-c", "command -v setpriv"]).then((found) => found.trim()), join(bin, "setpriv"));
    if (script !== null) {
      await writeFile(join(bin, "Xvfb"), `#!/bin/sh\n${script}\n`);
      await chmod(join(bin, "Xvfb"), 0o755);
    }
    const path = process.env.PATH;
    // Where it is missing, the search path that the harness hands on holds nothing but the program that starts it.
    process.env.PATH = script === null ? bin : `${bin}:${path ?? ""}`;
    const started = Date.now();
    try {
      await expect(Display.start(join(folder, "home"))).rejects.toThrow(expected);
    } finally {
      process.env.PATH = path;
    }
    // Waiting for a line that never comes would take the harness's whole patience, 30 s.
    expect(Date.now() - started).toBeLessThan(5_000);
  });
});

/** A report as Vitest writes it. */
function report(cases: string): string {
  return `<?xml version="1.0" encoding="UTF-8" ?><testsuites><testsuite name="f.test.ts">${cases}</testsuite></testsuites>`;
}
const passing = (name: string) => `<testcase classname="f.test.ts" name="${name}"/>`;
const skipped = (name: string) => `<testcase classname="f.test.ts" name="${name}"><skipped/></testcase>`;
const failing = (name: string, message: string) =>
  `<testcase classname="f.test.ts" name="${name}"><failure message="${message}">Error: ${message}</failure></testcase>`;

async function summary(...reports: string[]): Promise<{ code: number; output: string }> {
  const files = await Promise.all(
    reports.map(async (content, n) => {
      const file = join(folder, `report-${n}.xml`);
      await writeFile(file, content);
      return [file, "1"];
    }),
  );
  const running = promisify(execFile)("python3", [join(REPOSITORY, "scripts/test_summary.py"), ...files.flat()]);
  return running.then(
    ({ stdout }) => ({ code: 0, output: stdout }),
    (failure: { code: number; stdout: string }) => ({ code: failure.code, output: failure.stdout }),
  );
}

describe("the run's summary", () => {
  test("names the cause of each failed set-up with the tests it kept from running, however deeply nested", async () => {
    const { code, output } = await summary(
      report(
        passing("outer &gt; fine") +
          skipped("outer &gt; inner &gt; deep &gt; a") +
          skipped("outer &gt; inner &gt; b") +
          failing("inner", "Xvfb ended with the status 127 before its first line: setpriv: failed to execute Xvfb") +
          failing("deep", "the keyring did not answer") +
          skipped("left out on purpose") +
          failing("outer &gt; broken", "expected 1 to be 2"),
      ),
      report(skipped("first") + skipped("group &gt; second") + failing("f.test.ts", "the window never opened")),
    );
    expect(code).toBe(1);
    expect(output).toBe(
      [
        "Skipped:",
        "  f.test.ts › left out on purpose: no reason given",
        "Not run, since the set-up of their file or group failed:",
        "  f.test.ts › deep: the keyring did not answer",
        "    f.test.ts › outer > inner > deep > a",
        "  f.test.ts › inner: Xvfb ended with the status 127 before its first line: setpriv: failed to execute Xvfb",
        "    f.test.ts › outer > inner > b",
        "  f.test.ts: the window never opened",
        "    f.test.ts › first",
        "    f.test.ts › group > second",
        "1 passed, 4 failed (3 of them set-ups), 1 skipped, 4 not run",
        "",
      ].join("\n"),
    );
  });

  test("says nothing of set-ups when none failed", async () => {
    const { output } = await summary(report(passing("a") + failing("b", "no")));
    expect(output).toBe("1 passed, 1 failed, 0 skipped, 0 not run\n");
  });
});

describe("a memory row of the benchmarks", () => {
  const row = { work: "memory", reference: "bare", limit: 1.3 };
  const held = (owned: number) => ({ private: owned, proportional: owned + 100 });
  /** Rounds whose ratios of private memory are those given, against a reference of 100 MB. */
  const rounds = (ratios: number[]) => {
    const left = [...ratios];
    let taken = 0;
    const round = () => {
      taken++;
      return Promise.resolve([{ measured: held((left.shift() ?? NaN) * 100), reference: held(100) }]);
    };
    return { round, taken: () => taken };
  };

  test.each([
    ["rounds that agree stop at the least", [1.1, 1.2, 1.15], 3, 1.15],
    ["a round of three on the other side of the limit takes more", [1.2, 1.4, 1.25, 1.2, 1.1], 4, 1.25],
    ["rounds split by the limit stop at the most", [1.2, 1.4, 1.2, 1.4, 1.2, 1.4, 1.2], 6, 1.4],
  ])("%s", async (_, ratios, count, median) => {
    const { round, taken } = rounds(ratios);
    const [figure] = await memoryRows([row], { least: 3, most: 6, warmUp: false }, round);
    expect(taken()).toBe(count);
    expect(figure?.rounds).toBe(count);
    expect((figure?.measured ?? NaN) / (figure?.reference?.measured ?? NaN)).toBeCloseTo(median);
    expect(figure?.proportional?.reference).toBe(200);
  });

  test("a round that warms up is taken, and counts for nothing", async () => {
    const { round, taken } = rounds([9, 1.1, 1.1, 1.1]);
    const [figure] = await memoryRows([row], { least: 3, most: 6, warmUp: true }, round);
    expect([taken(), figure?.rounds, figure?.measured]).toEqual([4, 3, 110.00000000000001]);
  });
});
