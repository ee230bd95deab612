#!/usr/bin/env python3
"""Names the call sites of a benchmark's traced allocations.

Run a benchmark with DRAVIX_ALLOCATION_TRACE=<file> set (bench/support/
AllocationCounter.h: every allocation inside an AllocationSpan keeps its
call stack), in a build with debug information (-g), then:

    scripts/allocation-trace.py <file> [--frames N] [--stacks]

Each line of the file is one distinct stack: count, bytes, and each frame
as module+offset. The frames are named with addr2line (inlined calls
unfolded), and the allocations summed by call site: the first frame in
the project's src/ counting from the allocator, with the N frames of
src/ (or of the benchmark) that lead to it (3 by default). --stacks prints
the whole of each stack too, largest first."""
import argparse
import collections
import os
import subprocess
import sys

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def read_trace(path):
    stacks = []
    dropped = 0
    with open(path) as trace:
        for line in trace:
            if line.startswith("# dropped"):
                dropped = int(line.split()[-1])
                continue
            fields = line.split()
            frames = []
            for frame in fields[2:]:
                module, _, offset = frame.rpartition("+")
                frames.append((module, int(offset, 16)))
            stacks.append((int(fields[0]), int(fields[1]), frames))
    return stacks, dropped


def name_frames(stacks):
    """(module, offset) -> list of (function, file:line), innermost first."""
    wanted = collections.defaultdict(set)
    for _, _, frames in stacks:
        for module, offset in frames:
            wanted[module].add(offset)
    names = {}
    for module, offsets in wanted.items():
        # -a prints each address before the pairs (function, place) of it
        # and of the calls inlined in it.
        text = "\n".join(f"0x{o:x}" for o in sorted(offsets))
        out = subprocess.run(["addr2line", "-a", "-f", "-i", "-C", "-e", module], input=text,
                             capture_output=True, text=True).stdout.splitlines()
        address, i = None, 0
        while i < len(out):
            if out[i].startswith("0x"):
                address = int(out[i], 16)
                names[(module, address)] = []
                i += 1
                continue
            names[(module, address)].append((out[i], out[i + 1] if i + 1 < len(out) else "??:0"))
            i += 2
    return names


def source_path(place):
    # A build folder's objects name their sources through it ("build/../src").
    return os.path.normpath(place.split(":")[0])


def in_project(place):
    path = source_path(place)
    return path.startswith(os.path.join(REPO, "src") + os.sep)


def in_bench(place):
    path = source_path(place)
    return path.startswith(os.path.join(REPO, "bench") + os.sep) and "AllocationCounter" not in path


def short(place):
    path, _, line = place.partition(":")
    path = os.path.normpath(path)
    return os.path.relpath(path, REPO) + ":" + line.split(" ")[0] if path.startswith(REPO) else place


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("trace")
    parser.add_argument("--frames", type=int, default=3)
    parser.add_argument("--stacks", action="store_true")
    args = parser.parse_args()
    stacks, dropped = read_trace(args.trace)
    names = name_frames(stacks)
    sites = collections.Counter()
    total = 0
    for count, _, frames in stacks:
        unfolded = [pair for frame in frames for pair in names.get(frame, [("??", "??:0")])]
        ours = [f"{function.split('(')[0]} {short(place)}" for function, place in unfolded
                if in_project(place) or in_bench(place)]
        sites[" <- ".join(ours[:args.frames]) or "(outside the project)"] += count
        total += count
    print(f"{total} allocations, {len(stacks)} stacks" + (f", {dropped} not kept" if dropped else ""))
    for site, count in sites.most_common():
        print(f"{count:8d}  {site}")
    if args.stacks:
        for count, size, frames in sorted(stacks, key=lambda s: -s[0]):
            print(f"\n{count} allocations, {size} bytes:")
            for frame in frames:
                for function, place in names.get(frame, [("??", "??:0")]):
                    print(f"    {function[:120]}  {short(place)}")


if __name__ == "__main__":
    sys.exit(main())
