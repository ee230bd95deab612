#!/usr/bin/env python3
"""Checks the layers of the sources against their declared order.

The top-level folders of src/ are layers, lowest first, as LAYERS lists
them: a file may include files of its own folder and of the folders before
it, never of a folder after it. A folder of src/ that LAYERS does not name
fails too, until its place is declared. Above every folder of src/ stand
tests/, fuzz/ and bench/: they may include anything in src/ (and tests/
its own kit), while no file of src/ includes theirs.

The base folders keep their kinds of code where the layout names them, so
a few headers are crossed against the order: BRIDGES lists each, and why.
Any other include against the order fails.

Inside one top-level folder the sub-folders (a folder is a directory with
sources directly in it: media/render and media/scene are two) are not
ordered, but they may not include each other in a cycle, except the groups
ONE_LAYER lists, which together form one layer.

Prints every include against the order and every cycle, and exits 1 when
there is one."""
import os
import re
import sys

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)

# Lowest first. Folders of subsystems not built yet have their place kept.
LAYERS = [
    "platform",  # the stand-ins for the operating system's services
    "foundation",  # text, containers, math, space, timers, random streams, error reports
    "archive",  # the archive interface, its encodings and the field helpers
    "files",  # folders, the file layer, data files, settings, strings, watched files
    "media",
    "particles",
    "entity",  # the entity model, below every facet
    "facets",
    "player",
    "entitytypes",  # the entity classes and the entity system, above the players
    "galaxy",
    "game",
    "ai",
    "net",
    "input",
    "ui",
    "hud",
    "frontend",
    "infocards",
    "convert",  # the converter's entry, on top of what it converts
]

# Trees outside src/, above all of it, and what each may include besides src/.
OUTER = {"tests": ("tests",), "fuzz": ("fuzz", "tests"), "bench": ("bench", "tests")}

# Headers of a higher base folder that a lower one includes, by the folder
# or file that includes them.
BRIDGES = {
    # The stand-ins speak the engine's text, rectangles and fixed arrays.
    "platform": {
        "foundation/text/Utf.h",
        "foundation/text/WideString.h",
        "foundation/math/IntRect.h",
        "foundation/containers/FixedArray.h",
    },
    # Positions, spheres, timers, the random stream and the saved containers
    # describe themselves as records.
    "foundation": {
        "archive/Archive.h",
        "archive/Archivable.h",
        "archive/ArchiveFields.h",
        "archive/ArchiveValue.h",
        "archive/CountedArrayField.h",
    },
    # The file encodings read and write through the file layer and the
    # folder table.
    "archive": {"files/OpenedFile.h", "files/FolderTable.h"},
    # The engine core loads the settings, the data files and the strings at
    # start-up, and the gamma ramp follows a setting.
    "foundation/Core.cpp": {
        "archive/FileArchiveSystem.h",
        "files/DataFileSystem.h",
        "files/Settings.h",
        "files/StringSystem.h",
    },
    "foundation/GammaRamp.h": {"files/Settings.h"},
}

# Sub-folders that may include each other in a cycle, by top-level folder;
# ALL for every sub-folder of it.
ALL = None
ONE_LAYER = {
    # The core's services, its containers and its math use one another.
    "foundation": {"foundation", "foundation/containers", "foundation/math"},
    # The facets' families ask one another through their interfaces.
    "facets": ALL,
    # The player facet holds its economy, reads the lobby setup and keeps
    # the quests its computer player sent, which ask the player back.
    "player": {"player", "player/economy", "player/setup", "player/quests"},
    # The computer player runs its diplomacy, which judges by the player's
    # searches and the players it knows.
    "ai": {"ai/player", "ai/diplomacy"},
}


def sources(tree):
    root = os.path.join(REPO, tree)
    for directory, _, files in os.walk(root):
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.relpath(os.path.join(directory, name), REPO)


def resolve(source, target, trees):
    """The repository path an include names: beside the source first, then
    under each tree searched; None for a header from outside (a library)."""
    beside = os.path.normpath(os.path.join(os.path.dirname(source), target))
    if os.path.isfile(os.path.join(REPO, beside)):
        return beside
    for tree in trees:
        path = os.path.join(tree, target)
        if os.path.isfile(os.path.join(REPO, path)):
            return path
    return None


def includes(source, trees):
    with open(os.path.join(REPO, source), encoding="utf-8") as text:
        for target in INCLUDE.findall(text.read()):
            path = resolve(source, target, trees)
            if path:
                yield target, path


def top(path):
    parts = path.split("/")
    return parts[0] if parts[0] != "src" else parts[1]


def folder(path):
    return os.path.dirname(path).removeprefix("src/")


def bridged(source, path):
    source, path = source.removeprefix("src/"), path.removeprefix("src/")
    return any(path in BRIDGES.get(key, ()) for key in (source, top(source)))


def check_src(problems, edges):
    rank = {layer: index for index, layer in enumerate(LAYERS)}
    for name in sorted(os.listdir(os.path.join(REPO, "src"))):
        if os.path.isdir(os.path.join(REPO, "src", name)) and name not in rank:
            problems.append(f"src/{name}/ has no place in the declared order (LAYERS in {sys.argv[0]})")
    for source in sources("src"):
        here = top(source)
        for target, path in includes(source, ["src", *OUTER]):
            if not path.startswith("src/"):
                problems.append(f"{source} includes {target}, which is in {top(path)}/: src/ never includes it")
                continue
            there = top(path)
            if there in rank and here in rank and rank[there] > rank[here] and not bridged(source, path):
                problems.append(f"{source} includes {target}: {here}/ lies below {there}/")
            if there == here and folder(path) != folder(source):
                edges.setdefault(folder(source), {}).setdefault(folder(path), []).append((source, target))


def check_outer(problems):
    for tree, allowed in OUTER.items():
        for source in sources(tree):
            for target, path in includes(source, ["src", *allowed, *OUTER]):
                if not path.startswith("src/") and top(path) not in allowed:
                    problems.append(f"{source} includes {target}, which is in {top(path)}/")


def cycles(edges):
    """Every strongly connected group of more than one folder (Tarjan)."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(edges.get(node, {})):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return groups


def one_layer(group):
    tops = {member.split("/")[0] for member in group}
    if len(tops) != 1 or next(iter(tops)) not in ONE_LAYER:
        return False
    allowed = ONE_LAYER[next(iter(tops))]
    return allowed is ALL or set(group) <= allowed


def check_cycles(problems, edges):
    for group in cycles(edges):
        if one_layer(group):
            continue
        lines = ["These folders include each other: " + ", ".join(group)]
        members = set(group)
        for here in group:
            for there in sorted(edges.get(here, {})):
                if there in members:
                    source, target = edges[here][there][0]
                    more = len(edges[here][there]) - 1
                    lines.append(f"  {here} -> {there}: {source} includes {target}" + (f" (+{more} more)" if more else ""))
        problems.append("\n".join(lines))


def main():
    problems, edges = [], {}
    check_src(problems, edges)
    check_outer(problems)
    check_cycles(problems, edges)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} against the layers: " + " < ".join(LAYERS) + " < " + ", ".join(OUTER))
        return 1
    print("Every include follows the layers: " + " < ".join(LAYERS) + " < " + ", ".join(OUTER))
    return 0


if __name__ == "__main__":
    sys.exit(main())
