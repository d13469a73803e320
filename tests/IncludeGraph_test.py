#!/usr/bin/env python3
"""Keeps the project's layers one way round.

Reads every #include "..." of the project's own sources and fails, naming the
files, when
  - units include each other in a circle, or
  - the component reaches a file of the window layer (the menu host and the
    windows and controls), so that the painter can be used without them.

A unit is a header and the .cpp of the same name, together with the files it
is split into: a .cpp without a header of its own whose name starts with the
unit's name (KelvMenu3Paint.cpp, GraphicsText.cpp) and the unit's private
header (GraphicsPrivate.h).

Usage: IncludeGraph_test.py [SOURCE_ROOT]
"""

import os
import re
import sys
from pathlib import Path

SOURCE_FOLDERS = ["menushadow", "vcl", "component", "qtstyle", "demo", "tools", "tests", "bench", "fuzz"]
SOURCE_SUFFIXES = {".h", ".cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)

# Helpers of a unit that have a header of their own so that tests reach them,
# but belong to it: the image cell is the rule the component's measuring and
# painting share, computed from the component's settings.
PARTS_OF_UNITS = {"component/ImageCell": "component/KelvMenu3"}

# The window layer: the menu host, what it draws round items, the windows and
# their controls. Add a new file of that layer here.
WINDOW_LAYER = {
    "vcl/Dialogs",
    "vcl/ExtCtrls",
    "vcl/Forms",
    "vcl/MenuDecorations",
    "vcl/MenuHost",
    "vcl/MenuItemPicture",
    "vcl/StdCtrls",
}
PAINTER_FOLDER = "component/"


def source_files(root):
    for folder in SOURCE_FOLDERS:
        for dirpath, _, names in os.walk(root / folder):
            for name in names:
                path = Path(dirpath) / name
                if path.suffix in SOURCE_SUFFIXES:
                    yield path.relative_to(root)


def unit_of(path, headers):
    """The unit a file belongs to, as its path without suffix."""
    stem = path.with_suffix("").as_posix()
    if path.suffix == ".h":
        if stem.endswith("Private") and stem[: -len("Private")] in headers:
            stem = stem[: -len("Private")]
    elif stem not in headers:
        owners = [h for h in headers if Path(h).parent == path.parent and stem.startswith(h)]
        if owners:
            stem = max(owners, key=len)
    return PARTS_OF_UNITS.get(stem, stem)


def resolve(root, including, name):
    """The project file an include names, or None for a generated or outside file."""
    for candidate in (root / name, root / including.parent / name):
        if candidate.is_file():
            relative = Path(os.path.relpath(candidate.resolve(), root.resolve()))
            if not relative.as_posix().startswith(".."):
                return relative
    return None


def unit_graph(root):
    files = sorted(source_files(root))
    headers = {f.with_suffix("").as_posix() for f in files if f.suffix == ".h"}
    graph = {}  # unit -> {included unit: (including file, included file)}
    for path in files:
        unit = unit_of(path, headers)
        edges = graph.setdefault(unit, {})
        text = (root / path).read_text(encoding="utf-8", errors="replace")
        for name in INCLUDE.findall(text):
            target = resolve(root, path, name)
            if target is None:
                continue
            target_unit = unit_of(target, headers)
            if target_unit != unit:
                edges.setdefault(target_unit, (path.as_posix(), target.as_posix()))
    return graph


def find_cycle(graph):
    """One circle of units as a list that starts and ends with the same unit, or None."""
    state = {}  # unit -> 1 while on the path, 2 when done
    for start in sorted(graph):
        if state.get(start):
            continue
        path = [start]
        stack = [iter(sorted(graph.get(start, {})))]
        state[start] = 1
        while stack:
            following = next(stack[-1], None)
            if following is None:
                state[path.pop()] = 2
                stack.pop()
            elif state.get(following) == 1:
                return path[path.index(following):] + [following]
            elif not state.get(following):
                state[following] = 1
                path.append(following)
                stack.append(iter(sorted(graph.get(following, {}))))
    return None


def path_to_window_layer(graph):
    """A chain of units from the component into the window layer, or None."""
    starts = sorted(u for u in graph if u.startswith(PAINTER_FOLDER))
    came_from = {u: None for u in starts}
    queue = list(starts)
    while queue:
        unit = queue.pop(0)
        if unit in WINDOW_LAYER:
            chain = []
            while unit is not None:
                chain.append(unit)
                unit = came_from[unit]
            return chain[::-1]
        for following in sorted(graph.get(unit, {})):
            if following not in came_from:
                came_from[following] = unit
                queue.append(following)
    return None


def describe(graph, chain):
    steps = []
    for unit, following in zip(chain, chain[1:]):
        including, included = graph[unit][following]
        steps.append(f"  {unit} -> {following}  ({including} includes {included})")
    return "\n".join(steps)


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent)
    graph = unit_graph(root)
    failed = False
    cycle = find_cycle(graph)
    if cycle:
        print("Units include each other in a circle:\n" + describe(graph, cycle))
        failed = True
    chain = path_to_window_layer(graph)
    if chain:
        print("The component reaches the window layer:\n" + describe(graph, chain))
        failed = True
    if not failed:
        print(f"{len(graph)} units, no circle; the component reaches nothing of the window layer")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
