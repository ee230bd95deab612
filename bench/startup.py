#!/usr/bin/env python3
"""Times the start-up of `dravix` on small files against a minimal C++ program.

Usage: bench/startup.py path/to/dravix path/to/minimal_program [--rounds N] [--replace] [files...]

The minimal program (bench/lean/MinimalProgram.cpp, built as
`minimal_program` with dravix's compile and link options) does what any C++
program does before its work: the loader, the C++ run-time's start, main.
Each round runs it and then `dravix <type> <file> <dest>` on each file (the
examples by default: every entity file, the brush set, the particle file and
the mesh), back to back, so that each conversion and the minimal program
see the same load. A round gives each file its elapsed time (spawn to exit,
as seen from here) as a multiple of the minimal program's in that round;
the figure is the median of those ratios over the rounds, with the median
times and the child's own processor time (user and system).

The destination does not exist before a conversion (it is removed after
each, outside the timing): with --replace it does, and replacing a file
adds what the file system takes to drop the old one.

Goal: one entity conversion within 1.3x the minimal program.
"""

import argparse
import glob
import os
import shutil
import statistics
import sys
import tempfile
import time

TYPES = {".entity": "entity", ".brushes": "brushes", ".particle": "particle", ".mesh": "mesh"}
# Conversions that name sounds report each on standard error.
QUIET = [(os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0), (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]


def run(arguments):
    """Elapsed seconds and the child's processor seconds."""
    start = time.perf_counter()
    pid = os.posix_spawn(arguments[0], arguments, os.environ, file_actions=QUIET)
    _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed: {' '.join(arguments)}")
    return elapsed, usage.ru_utime + usage.ru_stime


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("dravix")
    parser.add_argument("minimal")
    parser.add_argument("files", nargs="*")
    parser.add_argument("--rounds", type=int, default=200)
    parser.add_argument("--replace", action="store_true", help="convert onto an existing destination")
    options = parser.parse_intermixed_args()
    dravix = os.path.abspath(options.dravix)
    minimal = os.path.abspath(options.minimal)
    files = options.files or sorted(glob.glob(os.path.join(here, "..", "examples", "*")))
    files = [os.path.abspath(f) for f in files if os.path.splitext(f)[1] in TYPES]

    folder = tempfile.mkdtemp(prefix="startup-bench-")
    destination = os.path.join(folder, "out")
    try:
        commands = [("minimal program", [minimal])]
        for f in files:
            commands.append((os.path.basename(f), [dravix, TYPES[os.path.splitext(f)[1]], f, destination]))
        times = {name: [] for name, _ in commands}
        ratios = {name: [] for name, _ in commands}
        load = os.getloadavg()[0]
        for _ in range(options.rounds):
            base = None
            for name, arguments in commands:
                result = run(arguments)
                if not options.replace and os.path.exists(destination):
                    os.unlink(destination)
                base = base or result[0]
                times[name].append(result)
                ratios[name].append(result[0] / base)
        load_after = os.getloadavg()[0]

        print(f"{options.rounds} rounds, {'replacing' if options.replace else 'creating'} the destination;"
              f" load average {load:.1f} before, {load_after:.1f} after")
        print(f"{'':40s} {'elapsed ms':>10s} {'cpu ms':>8s} {'x minimal':>9s}")
        entity = []
        for name, _ in commands:
            ratio = statistics.median(ratios[name])
            print(f"{name:40s} {statistics.median(t[0] for t in times[name]) * 1e3:10.3f} "
                  f"{statistics.median(t[1] for t in times[name]) * 1e3:8.3f} {ratio:9.2f}")
            if name.endswith(".entity"):
                entity.append(ratio)
        if entity:
            print(f"entity files: {min(entity):.2f}x to {max(entity):.2f}x the minimal program,"
                  f" median {statistics.median(entity):.2f}x")
        return 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
