#!/usr/bin/env python3
"""Re-pins checksum traces after a change that moves them on purpose.

Runs a test binary (as CTest would: from its "work" folder, with its own
user-data folder), reads GoogleTest's reports of failed equalities and, in
the source file each report names, replaces every pinned number that moved
by the number the run gave: the pinned side of a report is the one whose
numbers stand in that file, in order. Only numbers of six characters or
more are replaced (checksums, not ticks or counts); shorter ones that moved
are listed for a hand to look at. Run it once, then run the tests again:
they must pass, and `git diff` shows what moved.

  python3 scripts/repin-traces.py build/tests/tarv_tests_ai 'TwoComputerPlayers.*:FourComputerPlayers.*'
"""
import os
import re
import subprocess
import sys

NUMBER = re.compile(r"-?\d+")
FAILURE = re.compile(r"^(/[^:\n]+\.cpp):(\d+): Failure$")
MIN_LENGTH = 6


def run_test(binary, test_filter):
    folder = os.path.dirname(os.path.abspath(binary))
    work = os.path.join(folder, "work")
    os.makedirs(work, exist_ok=True)
    env = dict(os.environ)
    env.setdefault("XDG_DATA_HOME", os.path.join(folder, "userdata", "repin"))
    args = [os.path.abspath(binary), "--gtest_color=no"]
    if test_filter:
        args.append("--gtest_filter=" + test_filter)
    done = subprocess.run(args, cwd=work, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return done.stdout.splitlines()


def equality_reports(lines):
    """(source file, [(expression, value text)] of both sides) per failed equality."""
    reports = []
    for index, line in enumerate(lines):
        found = FAILURE.match(line)
        if not found or index + 1 >= len(lines) or not lines[index + 1].startswith("Expected equality"):
            continue
        sides = []
        cursor = index + 2
        while cursor < len(lines) and len(sides) < 2 and lines[cursor].startswith("  "):
            expression = lines[cursor].strip()
            value = expression
            if cursor + 1 < len(lines) and lines[cursor + 1].strip().startswith("Which is:"):
                value = lines[cursor + 1].strip()[len("Which is:"):]
                cursor += 1
            sides.append(value)
            cursor += 1
        if len(sides) == 2:
            reports.append((found.group(1), sides))
    return reports


def replace_in_order(text, old, new):
    """Each old number that moved, found after the previous one, becomes the new; None when one is missing."""
    position = 0
    skipped = []
    for before, after in zip(old, new):
        if before == after:
            continue
        if len(before) < MIN_LENGTH:
            skipped.append((before, after))
            continue
        found = re.compile(r"(?<![\d-])" + re.escape(before) + r"(?!\d)").search(text, position)
        if not found:
            return None, skipped
        text = text[: found.start()] + after + text[found.end():]
        position = found.start() + len(after)
    return text, skipped


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    lines = run_test(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "")
    changed = 0
    seen = set()
    for source, sides in equality_reports(lines):
        # Two tests that share a pinned table report it alike: once it is
        # rewritten, the second report would find only the new numbers and
        # put the old ones back.
        if (source, tuple(sides)) in seen:
            continue
        seen.add((source, tuple(sides)))
        with open(source, encoding="utf-8", newline="") as file:
            text = file.read()
        numbers = [NUMBER.findall(side) for side in sides]
        if len(numbers[0]) != len(numbers[1]) or not numbers[0]:
            print(f"{source}: sides of different lengths, left alone: {sides}")
            continue
        for pinned, actual in ((1, 0), (0, 1)):
            updated, skipped = replace_in_order(text, numbers[pinned], numbers[actual])
            if updated is not None:
                break
        if updated is None:
            print(f"{source}: the pinned numbers were not found, left alone: {sides}")
            continue
        for before, after in skipped:
            print(f"{source}: {before} became {after}: too short to replace by search, look at it")
        if updated != text:
            with open(source, "w", encoding="utf-8", newline="") as file:
                file.write(updated)
            changed += 1
    print(f"{changed} pinned table(s) rewritten")
    return 0


if __name__ == "__main__":
    sys.exit(main())
