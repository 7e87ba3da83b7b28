#!/usr/bin/env python3
"""Checks that every #include "..." of the tree runs the way the layout says.

1. Outside platform/, code includes only the engine's faces (the headers at the root of
   platform/) and the vector kernels' kit in platform/base/simd/. The tests of the engine layer
   (tests/platform/) may include what they test.
2. Inside platform/, a folder includes only itself and the folders below it (FLOORS), never a
   face: the faces are for the code above the engine.
3. A product folder includes only the folders it links in CMakeLists.txt (the squish_library
   lines, followed through), so the build's arrows are the code's arrows. The front end, the
   program, the tests, the benchmarks and the fuzzers have theirs in OTHER_FOLDERS.
4. No headers include each other around a loop, and inside platform/ no two units (a header
   and its source are one unit) depend on each other: a source that includes a header built on
   its own header is an arrow back up, even where #pragma once hides it.

Usage: check_includes.py [ROOT]    (ROOT: the top of the checkout; default: this script's parent)
Prints one line per fault, "path:line: what", and exits 1 when there is any.
       check_includes.py --expect-fault TEXT ROOT
The check's own test: exits 0 only when ROOT has a fault whose line contains TEXT.
"""
import os
import re
import sys

# Each folder of platform/ and the folders it may include besides itself. Floors only go down:
# base < core < mesh < physics < render < ui; the audio sits on core beside the others; the ad
# networks draw with the interface, analytics sits on core, tweens move the interface's values.
FLOORS = {
    "base": [],
    "base/simd": ["base"],
    "core": ["base"],
    "mesh": ["base", "base/simd", "core", "mesh/kernels"],
    "mesh/kernels": ["base", "base/simd"],
    "physics": ["base", "core", "mesh"],
    "render": ["base", "core", "mesh", "physics"],
    "ui": ["base", "core", "mesh", "physics", "render"],
    "audio": ["base", "core"],
    "ads": ["base", "core", "mesh", "physics", "render", "ui"],
    "analytics": ["base", "core"],
    "tween": ["base", "core", "ui"],
}
# Folders of platform/ that code above the engine may include directly.
PUBLIC_INNER = ["base/simd"]

# Folders that are not squish_library targets, and what they may include besides themselves.
# "*" is every product folder.
OTHER_FOLDERS = {
    "frontend": ["platform"],
    "app": ["*", "frontend"],
    "testkit": ["*"],
    "tests": ["*", "frontend", "app", "testkit"],
    "bench": ["*", "frontend", "app", "testkit"],
    "fuzz": ["*", "frontend"],
}
SKIP = ("build", ".git", "include_check_fixtures")
SOURCES = (".h", ".cpp", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
LIBRARY = re.compile(r"^\s*squish_library\(\s*squish_(\w+)\s+([^)\s]+)((?:\s+[^)\s]+)*)\s*\)", re.M)


def library_folders(root):
    """folder -> the folders its squish_library line links, followed through."""
    text = open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8").read()
    target_folder, links = {}, {}
    for name, folder, rest in LIBRARY.findall(text):
        target_folder[name] = folder
        links[folder] = [w[len("squish_"):] for w in rest.split() if w.startswith("squish_")]
    direct = {f: {target_folder.get(t, t) for t in ts} for f, ts in links.items()}
    closed = {}
    for folder in direct:
        seen, todo = set(), list(direct[folder])
        while todo:
            f = todo.pop()
            if f not in seen:
                seen.add(f)
                todo.extend(direct.get(f, ()))
        closed[folder] = seen
    return closed


def source_files(root):
    for top in sorted(os.listdir(root)):
        if top in SKIP or not os.path.isdir(os.path.join(root, top)):
            continue
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if d not in SKIP)
            for name in sorted(files):
                if name.endswith(SOURCES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def platform_folder(path):
    """'platform/mesh/kernels/x.h' -> 'mesh/kernels'; a face ('platform/mesh.h') -> ''."""
    return os.path.dirname(path[len("platform/"):])


def unit(path):
    return os.path.splitext(path)[0]


def check(root):
    faults = []
    libraries = library_folders(root)
    products = set(libraries)
    allowed_folders = {f: deps | {f} for f, deps in libraries.items()}
    for folder, deps in OTHER_FOLDERS.items():
        allowed = {folder}
        for d in deps:
            if d == "*":
                allowed |= products
            else:
                allowed |= {d} | libraries.get(d, set())
        allowed_folders[folder] = allowed

    headers, units = {}, {}
    for path in source_files(root):
        top = path.split("/")[0]
        if top not in allowed_folders:
            faults.append(f"{path}:1: the folder {top}/ is unknown here: add it to CMakeLists.txt "
                          "or to OTHER_FOLDERS in tools/check_includes.py")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            where = f"{path}:{number}:"
            target_top = target.split("/")[0]
            if target_top not in allowed_folders:
                continue  # a relative include or a library header in quotes
            headers.setdefault(path, set()).add(target)
            if top == "platform" and target_top == "platform":
                units.setdefault(unit(path), set()).add(unit(target))
            if target_top not in allowed_folders[top]:
                faults.append(f"{where} {top}/ includes {target}, but {top}/ does not link "
                              f"{target_top}/ (CMakeLists.txt): an include up the layers")
                continue
            if target_top != "platform":
                continue
            inner = platform_folder(target)
            if top != "platform":
                testing_engine = path.startswith("tests/platform/")
                if inner and inner not in PUBLIC_INNER and not testing_engine:
                    faults.append(f"{where} includes the inner header {target}: include the face "
                                  "at the root of platform/ that offers it")
                continue
            here = platform_folder(path)
            if not here:
                if not inner:
                    faults.append(f"{where} a face includes the face {target}: include the inner "
                                  "header instead")
                continue
            if here not in FLOORS:
                faults.append(f"{where} platform/{here}/ has no floor: add it to FLOORS in "
                              "tools/check_includes.py")
                continue
            if not inner:
                faults.append(f"{where} includes the face {target}: inside the engine, include the "
                              "inner header")
            elif inner != here and inner not in FLOORS[here]:
                faults.append(f"{where} platform/{here}/ includes {target} from platform/{inner}/, "
                              "which is not below it: an include up the floors")

    faults.extend(cycles({p: ts for p, ts in headers.items() if not p.endswith(".cpp")}))
    faults.extend(cycles(units))
    return faults


def cycles(edges):
    """One fault per loop of units that depend on each other."""
    faults, state, stack = [], {}, []

    def visit(u):
        state[u] = 1
        stack.append(u)
        for v in sorted(edges.get(u, ())):
            if v == u:
                continue
            if state.get(v) == 1:
                loop = stack[stack.index(v):] + [v]
                faults.append(f"{u}: a loop of includes: {' -> '.join(loop)}")
            elif v not in state:
                visit(v)
        stack.pop()
        state[u] = 2

    for u in sorted(edges):
        if u not in state:
            visit(u)
    return faults


def main():
    args = sys.argv[1:]
    if len(args) == 3 and args[0] == "--expect-fault":
        faults = check(os.path.abspath(args[2]))
        for fault in faults:
            print(fault)
        found = any(args[1] in fault for fault in faults)
        print(f"check_includes: {'found' if found else 'did not find'} a fault with \"{args[1]}\"")
        return 0 if found else 1
    root = args[0] if args else os.path.join(os.path.dirname(__file__), "..")
    faults = check(os.path.abspath(root))
    for fault in faults:
        print(fault)
    if faults:
        print(f"check_includes: {len(faults)} fault(s)", file=sys.stderr)
        return 1
    print("check_includes: every include runs down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
