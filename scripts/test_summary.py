#!/usr/bin/env python3
"""Adds up the JUnit reports of scripts/test, names each skipped test with its reason, and fails if anything failed.

Arguments: pairs of a report and the exit code of the suite that wrote it. A suite that failed with no failed test to
show counts as one failure. A test that never ran because the set-up of its file or group failed before it (a window
test whose display or program ended before its window opened) is counted as not run, apart from the tests that chose
to skip, and listed under that set-up's cause.
"""

import re
import sys
import xml.etree.ElementTree as xml
from pathlib import Path

# GoogleTest writes the reason of a skip between the line that says where it skipped and its closing line.
GTEST_SKIP = re.compile(r": Skipped\n(.*?)\[  SKIPPED \]", re.DOTALL)
# Vitest names a test by its groups and its own name, joined so.
NESTING = " > "
CAUSE_LENGTH = 300


def cases_of(report):
    try:
        return list(xml.parse(report).iter("testcase"))
    except (OSError, xml.ParseError):
        return None


def one_line(text, length):
    text = " ".join(text.split())
    return text if len(text) <= length else text[: length - 1] + "…"


def skip_reason(case):
    found = GTEST_SKIP.search(case.findtext("system-out") or "")
    reason = " ".join(found.group(1).split()) if found else ""
    return reason or "no reason given"


def failure_cause(case):
    failure = case.find("failure")
    if failure is None:
        failure = case.find("error")
    text = failure.get("message") or failure.text or "" if failure is not None else ""
    return one_line(text, CAUSE_LENGTH) or "no cause given"


def groups_of(case):
    """The groups that hold a test, outermost first, each as the path of names that leads to it."""
    names = case.get("name", "").split(NESTING)[:-1]
    return [NESTING.join(names[: depth + 1]) for depth in range(len(names))]


def test_name(case):
    suite = case.get("classname", "")
    name = case.get("name", "")
    return name if suite in ("", name) or name.startswith(suite) else f"{suite} › {name}"


def depth_within(set_up, case):
    """How deep in its file the file or group of a failed set-up holds the test (0 for the file), or None.

    Vitest reports a file's failed set-up under the file's name, and a group's under the group's own name, however
    deeply the group is nested, while a test carries the whole path of its groups."""
    file, name = set_up.get("classname"), set_up.get("name", "")
    if case is set_up or case.get("classname") != file:
        return None
    if name == file:
        return 0
    for depth, group in enumerate(groups_of(case), start=1):
        if name in (group, group.split(NESTING)[-1]):
            return depth
    return None


def set_up_failures(cases):
    """The failed cases that stand for the set-up of a file or of a group rather than for a test."""
    failed = [case for case in cases if {child.tag for child in case} & {"failure", "error"}]
    return [each for each in failed if any(depth_within(each, case) is not None for case in cases)]


def main(arguments):
    passed = failed = set_ups = 0
    skipped = []
    not_run = {}  # cause: the tests that it kept from running
    for report, code in zip(arguments[0::2], arguments[1::2]):
        cases = cases_of(report)
        if cases is None:
            print(f"{Path(report).name}: no report was written")
            failed += 1
            continue
        broken = set_up_failures(cases)
        set_ups += len(broken)
        suite_failures = 0
        for case in cases:
            tags = {child.tag for child in case}
            if tags & {"failure", "error"}:
                suite_failures += 1
            elif "skipped" in tags:
                # The innermost failed set-up that holds the test is the one that kept it from running.
                covering = [(depth_within(each, case), each) for each in broken]
                covering = [found for found in covering if found[0] is not None]
                if covering:
                    set_up = max(covering, key=lambda found: found[0])[1]
                    cause = f"{test_name(set_up)}: {failure_cause(set_up)}"
                    not_run.setdefault(cause, []).append(test_name(case))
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
        for cause, names in not_run.items():
            print(f"  {cause}")
            for name in names:
                print(f"    {name}")
    count_of_failures = f"{failed} failed" + (f" ({set_ups} of them set-ups)" if set_ups else "")
    print(f"{passed} passed, {count_of_failures}, {len(skipped)} skipped, {sum(map(len, not_run.values()))} not run")
    return 1 if failed else 0


sys.exit(main(sys.argv[1:]))
