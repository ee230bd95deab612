#!/usr/bin/env python3
"""Lists the compiles of the include check, one shell command a line
(a clang for a few files).

Every source is compiled on its own, and every header once on its own,
syntax only: a header that lacks an #include of what it uses, or a source
that builds only beside the unit-mates of a unity unit, fails. A header
that a compiled file begins with (its first #include, with nothing but
comments before it) is checked by that file's compile, since nothing comes
before it there; so is the header that one begins with, and so on (a
test's compile, which loads GoogleTest too, checks only the tests'
headers so). Only the headers that no such compile begins with get a
compile of their own (scripts/include-check-test.py checks that what
does not compile on its own still fails).

The standard library's headers that the checked files include (and, for
tests/, GoogleTest's) are parsed once, into a precompiled header that
every compile loads: they were most of each compile's work. The cost is
that a file missing an #include of a standard header is not caught here.

Files with the same flags are given to one compiler process sixteen at a
time (clang's own front end, `clang -cc1`, which takes several files and
compiles each afresh: nothing one parses, includes or defines is seen by
the next): each is still compiled on its own, but the process starts once
for them. Starting one, loading clang's libraries, was more than half of
a small file's check.

Usage: include-check.py <compile_commands.json> <root> <pch folder>
       [folder or file...]  (what to check: all of the build's by default)
prints the compiles, one shell command a line, the precompiled headers'
first, as "pch <command>";
       include-check.py --run <jobs> <commands file>
runs them, jobs at a time, and names every file that fails.
"""
import functools
import json
import os
import re
import shlex
import subprocess
import sys
import threading
from concurrent.futures import ThreadPoolExecutor

INCLUDE = re.compile(r'\s*#\s*include\s*([<"])([^>"]+)[>"]')
# Standard C++ headers are named without a suffix (<vector>, <cstdint>).
STANDARD = re.compile(r"^[a-z_0-9]+$")
PRAGMA_ONCE = re.compile(r"#\s*pragma\s+once")
# Files a compiler process is given at once: enough that starting it is a
# small part of its work, few enough that the batches keep every core busy.
BATCH = 16


def kept_flags(command):
    """The flags that decide what a file means: language, defines, include
    folders. Code generation, sanitizer and warning flags do not matter to
    a syntax check, and leaving them out lets one precompiled header serve
    every target."""
    words, kept, i = shlex.split(command), [], 0
    while i < len(words):
        word = words[i]
        if word in ("-I", "-D", "-isystem"):
            kept += words[i:i + 2]
            i += 2
            continue
        if word.startswith(("-I", "-D", "-isystem", "-std=")):
            kept.append(word)
        i += 1
    return kept


def first_include(path):
    """The #include a file begins with, as (kind, name), else None: only
    blank lines, line comments and a header's #pragma once may come
    before it."""
    with open(path, encoding="utf-8", errors="replace") as text:
        for line in text:
            stripped = line.strip()
            if not stripped or stripped.startswith("//") or PRAGMA_ONCE.fullmatch(stripped):
                continue
            match = INCLUDE.match(stripped)
            return (match.group(1), match.group(2)) if match else None
    return None


def leading_headers(path, flags):
    """The project's headers a compile of the file begins with: the one the
    file includes first, the one that header includes first, and so on.
    Each of them is the first thing in that compile, so the compile checks
    it as a compile of its own would."""
    chain = []
    while True:
        first = first_include(path)
        path = resolve(first[1], path, flags) if first and first[0] == '"' else None
        if not path or path in chain:
            return chain
        chain.append(path)


def resolve(name, source, flags):
    """The file a quoted #include names, as the compiler finds it."""
    folders = [os.path.dirname(source)]
    for i, word in enumerate(flags):
        if word == "-I":
            folders.append(flags[i + 1])
        elif word.startswith("-I"):
            folders.append(word[2:])
    for folder in folders:
        candidate = os.path.normpath(os.path.join(folder, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def standard_includes(paths):
    names = set()
    for path in paths:
        with open(path, encoding="utf-8", errors="replace") as text:
            for line in text:
                match = INCLUDE.match(line)
                if match and match.group(1) == "<" and STANDARD.match(match.group(2)):
                    names.add(match.group(2))
    return sorted(names)


def main():
    database, root, pch_folder = sys.argv[1:4]
    folders = [folder.strip("/") for folder in sys.argv[4:]]
    root = os.path.abspath(root)

    def relative(path):
        return os.path.relpath(path, root)

    def checked(path):
        name = relative(path)
        return not name.startswith("..") and (
            not folders or any(name == folder or name.startswith(folder + "/") for folder in folders))

    # Every compile of the build, (file, flags) -> flags in the build's
    # order; those under what is checked are checked.
    compiles = {}
    for entry in json.load(open(database)):
        path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        if relative(path).startswith(("..", "build")):
            continue
        flags = kept_flags(entry["command"])
        compiles.setdefault((path, tuple(flags)), flags)
    sources = {key: flags for key, flags in compiles.items() if checked(key[0])}

    headers = []
    for top in sorted({relative(path).split(os.sep)[0] for path, _ in compiles}):
        for folder, _, names in sorted(os.walk(os.path.join(root, top))):
            headers += [os.path.join(folder, name) for name in sorted(names) if name.endswith(".h")]
    # The standard headers any file includes (the same set whatever is
    # checked).
    standard = standard_includes([path for path, _ in compiles] + headers)

    @functools.cache
    def flags_near_folder(folder):
        def shared(path):
            return len(os.path.commonpath([path, folder]))
        return max(compiles.items(), key=lambda item: shared(item[0][0]))[1]

    def flags_near(header):
        """The flags of the build's source nearest the header in the tree
        (the same for every header of a folder)."""
        return flags_near_folder(os.path.dirname(header))

    def kind_of(path):
        """The precompiled header a file's compile loads."""
        return "tests" if relative(path).startswith("tests/") else "std"

    headers = headers_to_compile([header for header in headers if checked(header)], sources, flags_near, kind_of)

    # Two precompiled headers: the standard library, and for tests/ the
    # standard library with GoogleTest (which every test includes).
    pch = {kind: os.path.join(pch_folder, kind + ".h.pch") for kind in ("std", "tests")}

    def command(path, flags, as_header):
        kind = kind_of(path)
        # The precompiled header was made moments before from the system's
        # headers: checking its inputs again for every compile is not needed.
        words = ["clang++", *flags, "-include-pch", pch[kind], "-Xclang", "-fno-validate-pch", "-fsyntax-only", "-w"]
        if as_header:
            words += ["-x", "c++"]
        return tuple(words)

    # Files with the same flags go to one front end, a few at a time: each
    # is still a compile of its own, but the process starts once for them.
    batches = {}
    for (path, _), flags in sources.items():
        batches.setdefault(command(path, flags, False), []).append(path)
    for header in headers:
        batches.setdefault(command(header, flags_near(header), True), []).append(header)
    for kind, extra in (("std", []), ("tests", ["gtest/gtest.h"])):
        if any(pch[kind] in words for words in batches):
            print("pch", precompile_command(pch[kind], standard + extra))
    # The tests' files take longest: they go first, so that the last
    # batches left running are short ones.
    for words, paths in sorted(batches.items(), key=lambda batch: not relative(batch[1][0]).startswith("tests/")):
        front_end = front_end_command(words, paths[0])
        for start in range(0, len(paths), BATCH):
            print(shlex.join([*front_end, *paths[start:start + BATCH]]))


def precompile_command(pch, names):
    """Writes the header that includes the given standard headers beside
    the precompiled header, and returns the command that makes it."""
    listing = pch[:-len(".pch")]
    with open(listing, "w") as out:
        out.writelines(f"#include <{name}>\n" for name in names)
    # Templates the headers leave waiting are instantiated in the
    # precompiled header itself: else every compile that loads it
    # instantiates them again at its end, which cost more than loading.
    return shlex.join(["clang++", "-std=c++20", "-fpch-instantiate-templates", "-x", "c++-header", listing, "-o", pch])


def headers_to_compile(headers, sources, flags_near, kind_of):
    """The headers that need a compile of their own: not those a compile
    already made begins with (a source's, or another header's), if that
    compile loads the precompiled header their own would (one with
    GoogleTest could hide a system header that a library header lacks)."""
    covered = set()

    def cover(path, flags):
        covered.update(header for header in leading_headers(path, flags) if kind_of(header) == kind_of(path))

    for (path, _), flags in sources.items():
        cover(path, flags)
    chains = {header: leading_headers(header, flags_near(header)) for header in headers if header not in covered}
    # A header that another one left begins with is checked by that one's
    # compile; the rest are compiled, each checking its own leading headers.
    begun = {inner for chain in chains.values() for inner in chain}
    compiled = []
    for header in sorted(chains, key=lambda header: header in begun):
        if header not in covered:
            compiled.append(header)
            cover(header, flags_near(header))
    return sorted(compiled)


def front_end_command(words, example):
    """The command of clang's front end that the driver's command would
    run for a file, without the file: the files are added after it.
    Errors are not capped (the cap counts across the files), and the front
    end frees each file's work before the next (it leaves it to the end of
    the process otherwise)."""
    listing = subprocess.run([*words, "-###", example], capture_output=True, text=True, check=True).stderr
    front_end = shlex.split(listing.strip().splitlines()[-1])
    if front_end[1] != "-cc1" or front_end[-3:] != ["-x", "c++", example]:
        sys.exit(f"Unexpected front end command for {example}: {shlex.join(front_end)}")
    kept, i = [], 0
    while i < len(front_end) - 1:
        word = front_end[i]
        if word in ("-main-file-name", "-ferror-limit"):
            i += 2
            continue
        if word != "-disable-free":
            kept.append(word)
        i += 1
    return [*kept[:-2], "-ferror-limit", "0", "-x", "c++"]


def files_of(words):
    """The files of a front end's command: all after its last "-x c++"."""
    last = max(i for i in range(len(words) - 1) if words[i:i + 2] == ["-x", "c++"])
    return words[:last + 2], words[last + 2:]


def run(jobs, listing):
    """Runs the listed compiles, the precompiled headers first; prints the
    errors of every file that fails, each file's in one piece, and returns
    whether all passed."""
    with open(listing) as text:
        lines = text.read().splitlines()
    pchs = [shlex.split(line[len("pch "):]) for line in lines if line.startswith("pch ")]
    batches = [shlex.split(line) for line in lines if not line.startswith("pch ")]
    if not batches:
        return False
    printing = threading.Lock()

    def report(output):
        with printing:
            sys.stderr.write(output if output.endswith("\n") else output + "\n")
            sys.stderr.flush()

    def compile_alone(words):
        result = subprocess.run(words, capture_output=True, text=True)
        if result.returncode != 0:
            report(result.stdout + result.stderr)
        return result.returncode == 0

    def check(words):
        # Errors in one file can hide some of a later file's in the same
        # process: a batch that fails is checked again file by file.
        together = subprocess.run(words, capture_output=True, text=True)
        if together.returncode == 0:
            return True
        front_end, files = files_of(words)
        if all([compile_alone([*front_end, path]) for path in files]):
            # Each passes alone: what failed was the process itself.
            report(together.stdout + together.stderr)
        return False

    with ThreadPoolExecutor(jobs) as pool:
        if not all(pool.map(compile_alone, pchs)):
            return False
        count = sum(len(files_of(words)[1]) for words in batches)
        print(f"Compiling {count} files on their own, up to {BATCH} to a compiler process, {jobs} at a time",
              flush=True)
        return all(list(pool.map(check, batches)))


if __name__ == "__main__":
    if sys.argv[1:2] == ["--run"]:
        sys.exit(0 if run(int(sys.argv[2]), sys.argv[3]) else 1)
    main()
