#!/usr/bin/env python3
"""Adds up the JUnit reports of scripts/test, names each skipped test with its reason, and fails if anything failed.

Arguments: pairs of a report and the exit code of the suite that wrote it. A suite that failed with no failed test to
show counts as one failure. A test that never ran because its file's set-up failed before it (a window test whose
program ended before its window opened) is counted as not run, apart from the tests that chose to skip.
"""

import re
import sys
import xml.etree.ElementTree as xml
from pathlib import Path

# GoogleTest writes the reason of a skip between the line that says where it skipped and its closing line.
GTEST_SKIP = re.compile(r": Skipped\n(.*?)\[  SKIPPED \]", re.DOTALL)


def cases_of(report):
    try:
        return list(xml.parse(report).iter("testcase"))
    except (OSError, xml.ParseError):
        return None


def skip_reason(case):
    found = GTEST_SKIP.search(case.findtext("system-out") or "")
    reason = " ".join(found.group(1).split()) if found else ""
    return reason or "no reason given"


def within(case, file, scope):
    """Whether a test belongs to the file or group of that name, in the nesting that Vitest writes with " > "."""
    name = case.get("name", "")
    return case.get("classname") == file and (scope == file or name.startswith(scope + " > "))


def test_name(case):
    suite = case.get("classname", "")
    name = case.get("name", "")
    return name if suite in ("", name) or name.startswith(suite) else f"{suite} › {name}"


def main(arguments):
    passed = failed = 0
    skipped, not_run = [], []
    for report, code in zip(arguments[0::2], arguments[1::2]):
        cases = cases_of(report)
        if cases is None:
            print(f"{Path(report).name}: no report was written")
            failed += 1
            continue
        # A file or group whose set-up failed reports that failure as a test named after it, and its tests as skipped.
        broken = [
            (case.get("classname"), case.get("name")) for case in cases if case.find("failure") is not None
        ]
        suite_failures = 0
        for case in cases:
            tags = {child.tag for child in case}
            if tags & {"failure", "error"}:
                suite_failures += 1
            elif "skipped" in tags:
                if any(within(case, file, scope) for file, scope in broken):
                    not_run.append(test_name(case))
                else:
                    skipped.append((test_name(case), skip_reason(case)))
            else:
                passed += 1
        failed += suite_failures or (1 if code != "0" else 0)
    if skipped:
        print("Skipped:")
        for name, reason in skipped:
            print(f"  {name}: {reason}")
    if not_run:
        print("Not run, since the set-up of their file or group failed:")
        for name in not_run:
            print(f"  {name}")
    print(f"{passed} passed, {failed} failed, {len(skipped)} skipped, {len(not_run)} not run")
    return 1 if failed else 0


sys.exit(main(sys.argv[1:]))
