#!/usr/bin/env python3
"""Fails when a source file includes a header its folder may not use.

The rules live in one table, tools/layers.txt (its comments describe the
format); CMake reads the same table to link the libraries, so what compiles
and what links cannot drift apart.

    check_layers.py [--root DIR] [--table FILE] [--graph]

Exit status: 0 when the tree keeps to the table, 1 when it does not or the
table itself is broken (every problem is listed first), 2 on bad arguments.
--graph checks the table only and prints its folders lowest first, each with
its direct deps.
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")
# Test and benchmark code may include anything; build trees are not source.
SKIPPED_DIRS = ("tests", "bench")

NAME = r"[A-Za-z0-9_][A-Za-z0-9_.-]*(?:/[A-Za-z0-9_][A-Za-z0-9_.-]*)*"
NAME_RE = re.compile(NAME + r"\Z")
PREFIX_RE = re.compile(r"<[^\s:]+\Z")
INCLUDE_RE = re.compile(r"[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"\n]*)([>\"])")


class Table:
    def __init__(self, path, shown):
        self.path = path
        self.shown = shown        # how messages name the table
        self.deps = {}            # folder -> [direct deps], in table order
        self.lines = {}           # folder -> line of its rule
        self.system = {}          # "<prefix" -> [folders allowed]
        self.errors = []

    def error(self, line, text):
        self.errors.append(f"{self.shown}:{line}: {text}")


def parse_table(path, shown):
    table = Table(path, shown)
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except (OSError, UnicodeDecodeError) as e:
        table.errors.append(f"{shown}: cannot read the table: {e}")
        return table

    dep_lines = []  # (line, owner, deps) checked once every folder is known
    for number, raw in enumerate(text.splitlines(), start=1):
        line = raw.rstrip()
        if not line or line.startswith("#"):
            continue
        key, colon, rest = line.partition(":")
        names = rest.split()
        problem = malformed(line, key, colon, rest, names)
        if problem:
            table.error(number, f"malformed rule ({problem}): {raw.strip()!r}")
            continue
        if len(set(names)) != len(names):
            table.error(number, f"{key} lists a folder twice")
            continue
        if key.startswith("<"):
            if key in table.system:
                table.error(number, f"a second rule for {key}")
                continue
            table.system[key] = names
        else:
            if key in table.deps:
                table.error(number, f"a second rule for {key} "
                                    f"(the first is on line {table.lines[key]})")
                continue
            table.deps[key] = names
            table.lines[key] = number
        dep_lines.append((number, key, names))

    for number, owner, names in dep_lines:
        for name in names:
            if name not in table.deps:
                table.error(number, f"{owner} names folder {name}, "
                                    "which has no rule of its own in the table")
    # Rules naming unknown folders are reported above; look for cycles among the rest.
    known = {k: [d for d in v if d in table.deps] for k, v in table.deps.items()}
    for cycle in find_cycles(known):
        table.error(table.lines[cycle[0]], "cycle: " + " -> ".join(cycle))
    return table


def malformed(line, key, colon, rest, names):
    """Why a rule line breaks the format, or None."""
    if line[0].isspace():
        return "a rule starts in the first column"
    if not colon:
        return 'expected "folder: dep ..." or "<prefix: folder ..."'
    if rest and rest[0] not in " \t":
        return "a blank must follow the colon"
    if not (NAME_RE.match(key) or PREFIX_RE.match(key)):
        return f"{key!r} is neither a folder path nor a <prefix"
    for name in names:
        if not NAME_RE.match(name):
            return f"{name!r} is not a folder path"
    return None


def find_cycles(deps):
    """One cycle per strongly connected group of folders (Tarjan)."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []

    def connect(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in deps[v]:
            if w not in index:
                connect(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1 or v in deps[v]:
                groups.append(set(group))

    sys.setrecursionlimit(max(1000, 4 * len(deps) + 100))
    for v in deps:
        if v not in index:
            connect(v)

    cycles = []
    order = list(deps)
    for group in groups:
        start = min(group, key=order.index)
        # The shortest way round from the group's first folder back to it.
        came_from, frontier = {start: None}, [start]
        while not any(start in deps[v] for v in frontier):
            reached = []
            for v in frontier:
                for w in deps[v]:
                    if w in group and w not in came_from:
                        came_from[w] = v
                        reached.append(w)
            frontier = reached
        last = next(v for v in frontier if start in deps[v])
        path = [last]
        while came_from[path[-1]] is not None:
            path.append(came_from[path[-1]])
        cycles.append(path[::-1] + [start])
    cycles.sort(key=lambda c: order.index(c[0]))
    return cycles


def closure(deps):
    reach = {}

    def visit(v):
        if v not in reach:
            reach[v] = set()
            for w in deps[v]:
                reach[v] |= {w} | visit(w)
        return reach[v]

    for v in deps:
        visit(v)
    return reach


def topological(deps):
    """Folders in layers: each one after everything it uses, at its longest
    distance from the bottom; the table's order within a layer."""
    order = list(deps)
    height = {}

    def measure(v):
        if v not in height:
            height[v] = 1 + max((measure(w) for w in deps[v]), default=-1)
        return height[v]

    return sorted(order, key=lambda v: (measure(v), order.index(v)))


def print_graph(table):
    ordered = topological(table.deps)
    rank = {v: i for i, v in enumerate(ordered)}
    width = max((len(v) for v in ordered), default=0) + 1
    for v in ordered:
        deps = sorted(table.deps[v], key=rank.get)
        print(f"{v + ':':<{width}} {' '.join(deps)}".rstrip())


def strip_comments(text):
    """The text with comments and raw-string bodies blanked, lines kept.

    Ordinary string literals stay, as an include's own path is one."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        nxt = text[i + 1] if i + 1 < n else ""
        if c == "/" and nxt == "/":
            while i < n and text[i] != "\n":
                # A backslash at the end of the line continues the comment.
                if text[i] == "\\" and text[i + 1:i + 2] == "\n":
                    out.append("\n")
                    i += 2
                    continue
                out.append(" ")
                i += 1
        elif c == "/" and nxt == "*":
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c == '"' and raw_string_prefix(text, i):
            m = re.match(r'"([^()\\\s]{0,16})\(', text[i:])
            if not m:
                out.append(c)
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            end = n if end < 0 else end + len(m.group(1)) + 2
            out.append('"' + re.sub(r"[^\n]", " ", text[i + 1:end - 1]) + '"')
            i = end
        elif c in "\"'":
            if c == "'" and digit_separator(text, i):
                out.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n) if j < n and text[j] == c else j
            out.append(text[i:j])
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def token_before(text, i):
    j = i
    while j > 0 and (text[j - 1].isalnum() or text[j - 1] == "_"):
        j -= 1
    return text[j:i]


def raw_string_prefix(text, i):
    return token_before(text, i) in ("R", "LR", "uR", "UR", "u8R")


def digit_separator(text, i):
    token = token_before(text, i)
    return bool(token) and token[0].isdigit()


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = strip_comments(f.read())
    for number, line in enumerate(text.split("\n"), start=1):
        m = INCLUDE_RE.match(line)
        if m and (m.group(1) == "<") == (m.group(3) == ">"):
            yield number, m.group(1) == "<", m.group(2)


class Checker:
    def __init__(self, root, table):
        self.root = root
        self.table = table
        self.reach = closure(table.deps)
        self.errors = []
        self.files = 0
        self.checked = 0

    def folder_of(self, rel):
        """The table folder with the longest prefix of rel, or None."""
        parts = rel.split("/")[:-1]
        for k in range(len(parts), 0, -1):
            candidate = "/".join(parts[:k])
            if candidate in self.table.deps:
                return candidate
        return None

    def sources(self):
        tops = sorted({f.split("/")[0] for f in self.table.deps})
        for top in tops:
            base = os.path.join(self.root, top)
            for dirpath, dirnames, filenames in os.walk(base):
                dirnames[:] = sorted(d for d in dirnames
                                     if d not in SKIPPED_DIRS and not d.startswith("build")
                                     and not d.startswith("."))
                for name in sorted(filenames):
                    if name.endswith(SOURCE_SUFFIXES):
                        yield os.path.relpath(os.path.join(dirpath, name), self.root).replace(os.sep, "/")

    def may_use(self, folder, target):
        return target == folder or target in self.reach[folder]

    def run(self):
        for rel in self.sources():
            self.files += 1
            folder = self.folder_of(rel)
            if folder is None:
                here = rel.rsplit("/", 1)[0] if "/" in rel else "."
                self.errors.append(f"{rel}: folder {here} is not in {self.table.shown}")
                continue
            try:
                found = list(includes(os.path.join(self.root, rel)))
            except OSError as e:
                self.errors.append(f"{rel}: cannot read: {e.strerror}")
                continue
            for line, angled, name in found:
                self.checked += 1
                self.check(rel, folder, line, angled, name)
        return self.errors

    def check(self, rel, folder, line, angled, name):
        where = f"{rel}:{line}"
        spelled = f"<{name}>" if angled else f'"{name}"'
        target = self.resolve(rel, angled, name)
        if target is None:
            if angled:
                self.check_system(where, folder, name)
            else:
                self.errors.append(f"{where}: includes {spelled}, which exists nowhere in the tree")
            return
        if target.startswith("../"):
            self.errors.append(f"{where}: includes {spelled}, which is outside the tree")
            return
        target_folder = self.folder_of(target)
        if target_folder is None or not self.may_use(folder, target_folder):
            shown = target_folder or (target.rsplit("/", 1)[0] if "/" in target else ".")
            self.errors.append(f"{where}: includes {spelled} (folder {shown}), "
                               f"which folder {folder} may not use")

    def resolve(self, rel, angled, name):
        """Where the included file is, from the root; None if nowhere in the
        tree; a path starting with ../ if outside it.

        Like the compiler, a quoted name is looked up beside the including
        file first; then from the root, which is on the include path (so
        <game/x/Y.h> reaches our own headers too)."""
        places = [] if angled else [os.path.dirname(rel)]
        places.append("")
        for place in places:
            full = os.path.normpath(os.path.join(self.root, place, name))
            if os.path.isfile(full):
                found = os.path.relpath(full, self.root).replace(os.sep, "/")
                if angled and found.startswith("../"):
                    return None  # a system header that merely sits beside the tree
                return found
        return None

    def check_system(self, where, folder, name):
        spelled = f"<{name}>"
        rules = [p for p in self.table.system if spelled.startswith(p)]
        if not rules:
            return
        rule = max(rules, key=len)
        allowed = self.table.system[rule]
        if not any(folder == a or folder.startswith(a + "/") for a in allowed):
            only = ", ".join(allowed) if allowed else "no folder"
            self.errors.append(f"{where}: includes {spelled} (only for {only}), "
                               f"which folder {folder} may not use")


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.dirname(here),
                        help="the source tree (default: this script's parent's parent)")
    parser.add_argument("--table", help="the layer table (default: ROOT/tools/layers.txt)")
    parser.add_argument("--graph", action="store_true",
                        help="print the folder graph, lowest first, and check nothing else")
    args = parser.parse_args(argv)

    root = os.path.abspath(args.root)
    if not os.path.isdir(root):
        print(f"{args.root}: not a folder", file=sys.stderr)
        return 1
    table_path = os.path.abspath(args.table or os.path.join(root, "tools", "layers.txt"))
    shown = os.path.relpath(table_path, root).replace(os.sep, "/")
    if shown.startswith("../"):
        shown = args.table

    table = parse_table(table_path, shown)
    if table.errors:
        for e in table.errors:
            print(e, file=sys.stderr)
        print(f"layers: the table {shown} has {len(table.errors)} error(s)", file=sys.stderr)
        return 1
    if args.graph:
        print_graph(table)
        return 0

    checker = Checker(root, table)
    errors = checker.run()
    if errors:
        for e in errors:
            print(e, file=sys.stderr)
        print(f"layers: {len(errors)} error(s) in {checker.files} files", file=sys.stderr)
        return 1
    print(f"layers: {checker.files} files, {checker.checked} includes checked, ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
