#!/usr/bin/env python3
"""Checks every #include of the tree against the layers of docs/architecture.md.

The page's table "What may include what" is the rule: each row names a folder and, in
backticks, what its files may include: folders of the tree (a folder names its own files
and those of its sub-folders without a row of their own), single headers of the tree, Qt
modules ("Qt Widgets") and QScintilla. A file may always include its own folder's
headers. Anything else of the tree, of Qt or of QScintilla is a breach; other system
headers (POSIX, X11, SQLite, OpenSSL, the C++ library) are not looked at. Every source
folder needs a row, so that a new folder is given its rule.

  check_layers.py [--root DIR] [--qt-headers DIR]

Names each breach as FILE:LINE and exits 1; exits 2 when the table cannot be read.
"""
import argparse
import os
import re
import subprocess
import sys

PAGE = "docs/architecture.md"
TABLE_HEADER = re.compile(r"^\|\s*folder\s*\|\s*may include\s*\|\s*never\s*\|\s*$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
TOKEN = re.compile(r"`([^`]+)`")
SOURCE_ENDINGS = (".cpp", ".h", ".c", ".hpp", ".cc")
EVERYTHING = "everything"
SCINTILLA = "QScintilla"


class TableError(Exception):
    pass


def read_table(root):
    """The rows of the page's table: [(folders, allowed tokens, never tokens, line)]."""
    path = os.path.join(root, PAGE)
    try:
        with open(path, encoding="utf-8") as page:
            lines = page.read().splitlines()
    except OSError as error:
        raise TableError(f"{PAGE}: {error.strerror}")
    start = next((i for i, line in enumerate(lines) if TABLE_HEADER.match(line)), None)
    if start is None:
        raise TableError(f"{PAGE}: no table '| folder | may include | never |'")
    rows = []
    for number in range(start + 2, len(lines)):
        line = lines[number].strip()
        if not line.startswith("|"):
            break
        cells = [cell.strip() for cell in line.strip("|").split("|")]
        if len(cells) != 3:
            raise TableError(f"{PAGE}:{number + 1}: a row needs three cells")
        folders = TOKEN.findall(cells[0])
        if not folders or any(not folder.endswith("/") for folder in folders):
            raise TableError(f"{PAGE}:{number + 1}: the first cell names folders ending in '/'")
        rows.append((folders, TOKEN.findall(cells[1]), TOKEN.findall(cells[2]), number + 1))
    if not rows:
        raise TableError(f"{PAGE}: the table has no rows")
    return rows


def qt_modules(qt_headers):
    """Qt's header names (and module folders) mapped to module names such as "Qt Widgets"."""
    names = {}
    try:
        folders = sorted(os.listdir(qt_headers))
    except OSError as error:
        raise TableError(f"Qt's headers {qt_headers}: {error.strerror}")
    # Qt Core first: a name found in two modules belongs to the lower one.
    folders.sort(key=lambda name: (name != "QtCore", name != "QtGui", name))
    for folder in folders:
        full = os.path.join(qt_headers, folder)
        if not os.path.isdir(full):
            continue
        if folder == "Qsci":
            module = SCINTILLA
        elif folder.startswith("Qt"):
            module = "Qt " + folder[2:]
        else:
            continue
        names.setdefault(folder, module)
        for name in os.listdir(full):
            names.setdefault(name, module)
    if "QObject" not in names:
        raise TableError(f"no Qt headers in {qt_headers}")
    return names


def default_qt_headers():
    try:
        return subprocess.run(["qtpaths6", "--query", "QT_INSTALL_HEADERS"], check=True,
                              capture_output=True, text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "/usr/include/x86_64-linux-gnu/qt6"


class Layers:
    def __init__(self, root, rows, modules):
        self.root = root
        self.modules = modules
        self.rules = {}
        self.never = {}
        for folders, allowed, never, line in rows:
            for folder in folders:
                if folder in self.rules:
                    raise TableError(f"{PAGE}:{line}: {folder} has two rows")
                self.rules[folder] = set(allowed)
                self.never[folder] = set(never)
        self.tops = {folder.split("/")[0] for folder in self.rules}
        known_modules = set(modules.values())
        for folder, allowed in self.rules.items():
            for token in allowed | self.never[folder]:
                if token == EVERYTHING or token in known_modules or token in self.rules:
                    continue
                if token.endswith("/") and token.split("/")[0] not in self.tops:
                    continue  # prose about folders outside the tree's rules
                if os.path.exists(os.path.join(root, token)):
                    continue
                if token.endswith("/") or "/" in token or token.startswith("Qt "):
                    raise TableError(f"{PAGE}: {folder}: '{token}' is no folder, header or "
                                     "Qt module of the tree")
            clash = allowed & self.never[folder]
            if clash:
                raise TableError(f"{PAGE}: {folder} both may and may never include "
                                 + ", ".join(sorted(clash)))

    def layer_of(self, path):
        """The row a path of the tree belongs to: the longest folder of the table above it."""
        best = None
        for folder in self.rules:
            if path.startswith(folder) and (best is None or len(folder) > len(best)):
                best = folder
        return best

    def target(self, source, kind, name):
        """What an include names: ("tree", path), ("lib", module) or None (not checked)."""
        if kind == '"':
            here = os.path.dirname(source)
            beside = os.path.normpath(os.path.join(here, name))
            if name.startswith(("./", "../")) or os.path.isfile(os.path.join(self.root, beside)):
                return ("tree", beside)
        first = name.split("/")[0]
        if first in self.tops:
            return ("tree", os.path.normpath(name))
        if kind == "<":
            module = self.modules.get(name) or self.modules.get(first)
            if module:
                return ("lib", module)
        return None

    def breach(self, source, kind, name):
        """Why including `name` from `source` breaks the table, or None."""
        layer = self.layer_of(source)
        allowed = self.rules[layer]
        if EVERYTHING in allowed:
            return None
        what = self.target(source, kind, name)
        if what is None:
            return None
        sort, value = what
        if sort == "lib":
            if value in allowed:
                return None
            return f"{value}: {layer} may not include it"
        if value.startswith(".."):
            return f"outside the tree: {layer} may not include it"
        owner = self.layer_of(value)
        if owner is None:
            return f"{value}'s folder has no row in {PAGE}"
        if owner == layer or owner in allowed or value in allowed:
            return None
        return f"{owner}: {layer} may not include it"


def sources(root, tops):
    for top in sorted(tops):
        for folder, subfolders, files in os.walk(os.path.join(root, top)):
            subfolders.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.relpath(os.path.join(folder, name), root)


def check(root, qt_headers, out=sys.stdout):
    layers = Layers(root, read_table(root), qt_modules(qt_headers))
    breaches = []
    files = includes = 0
    for source in sources(root, layers.tops):
        files += 1
        if layers.layer_of(source) is None:
            breaches.append(f"{source}: its folder has no row in {PAGE}")
            continue
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                includes += 1
                kind, name = match.groups()
                why = layers.breach(source, kind, name)
                if why:
                    shown = f"<{name}>" if kind == "<" else f'"{name}"'
                    breaches.append(f"{source}:{number}: includes {shown} ({why})")
    if breaches:
        print(f"includes that break the layers of {PAGE}:", file=out)
        for breach in breaches:
            print(f"  {breach}", file=out)
        return 1
    print(f"{files} files, {includes} includes keep the layers of {PAGE}", file=out)
    return 0


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--qt-headers", default=None)
    args = parser.parse_args(argv)
    try:
        return check(args.root, args.qt_headers or default_qt_headers())
    except TableError as error:
        print(f"check_layers.py: {error}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
