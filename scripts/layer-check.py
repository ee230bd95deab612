#!/usr/bin/env python3
"""Checks that the folders of src/ above the base layer include each other
in one direction only: the graph of folder-to-folder includes has no cycle.

A folder is a directory with the sources directly in it (media/render and
media/scene are two folders); the base layer (platform, foundation, archive,
files) may include within itself as it likes, and so may the sub-folders
of facets/, which together form one layer of facets. Prints each cycle
found and exits 1 when there is one."""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
BASE = ("platform", "foundation", "archive", "files")
# Top-level folders whose sub-folders together form one layer.
ONE_LAYER = ("facets",)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    return os.path.dirname(path)


def is_base(folder):
    return folder.split("/")[0] in BASE


def include_graph():
    edges = {}
    for directory, _, files in os.walk(ROOT):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            source = os.path.relpath(os.path.join(directory, name), ROOT)
            here = folder_of(source)
            with open(os.path.join(directory, name), encoding="utf-8") as text:
                for target in INCLUDE.findall(text.read()):
                    there = folder_of(target)
                    if there != here and not (is_base(here) and is_base(there)):
                        edges.setdefault(here, {}).setdefault(there, []).append((source, target))
    return edges


def within_one_layer(group):
    return len({folder.split("/")[0] for folder in group}) == 1 and group[0].split("/")[0] in ONE_LAYER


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


def main():
    edges = include_graph()
    found = [group for group in cycles(edges) if not within_one_layer(group)]
    for group in found:
        print("These folders include each other: " + ", ".join(group))
        members = set(group)
        for here in group:
            for there in sorted(edges.get(here, {})):
                if there in members:
                    source, target = edges[here][there][0]
                    more = len(edges[here][there]) - 1
                    print(f"  {here} -> {there}: {source} includes {target}" + (f" (+{more} more)" if more else ""))
    if found:
        return 1
    print("No two folders above the base layer include each other")
    return 0


if __name__ == "__main__":
    sys.exit(main())
