#!/usr/bin/env python3
"""The layer check on planted trees: a copy of the tree's page and sources with one
source file planted in it. Each breach must fail the check and be named with its file,
line and include; includes the page allows must pass.

  check_layers_planted.py ROOT QT_HEADERS
"""
import os
import shutil
import subprocess
import sys
import tempfile

# (case, planted file, its text, the breach the check must name, or None when it passes)
CASES = [
    ("widget in the organizer's rules", "organizer/core/common/planted.cpp",
     "#include <QString>\n#include <QWidget>\n",
     "organizer/core/common/planted.cpp:2: includes <QWidget> (Qt Widgets: organizer/core/"),
    ("widget by module path", "organizer/core/tree/planted.h",
     "#pragma once\n#include <QtWidgets/QTreeView>\n",
     "organizer/core/tree/planted.h:2: includes <QtWidgets/QTreeView> (Qt Widgets:"),
    ("QScintilla in the organizer's rules", "organizer/core/macro/planted.cpp",
     "#include <Qsci/qsciscintilla.h>\n", "includes <Qsci/qsciscintilla.h> (QScintilla:"),
    ("printing in the organizer's rules", "organizer/core/tree/planted.cpp",
     "#include <QPrinter>\n", "includes <QPrinter> (Qt PrintSupport:"),
    ("shared widgets from the rules", "organizer/core/run/planted.cpp",
     '#include "organizer/shared-ui/zymacro_highlighter.h"\n',
     'organizer/core/run/planted.cpp:1: includes "organizer/shared-ui/zymacro_highlighter.h" '
     "(organizer/shared-ui/: organizer/core/ may not include it)"),
    ("a platform widget service from the rules", "organizer/core/settings/planted.cpp",
     '#include "platform/widgets/split_menu.h"\n', "(platform/widgets/: organizer/core/"),
    ("a program from the rules by a relative path", "organizer/core/tree/planted.cpp",
     '#include "../../config/main_form.h"\n', "(organizer/config/: organizer/core/"),
    ("a test header in production code", "organizer/core/common/planted.h",
     '#pragma once\n#include "tests/support/test_main.h"\n', "(tests/: organizer/core/"),
    ("a program from the platform", "platform/planted.cpp",
     '#include "organizer/core/tree/node_record.h"\n', "(organizer/core/: platform/"),
    ("widgets in the platform's own library", "platform/planted.cpp",
     "#include <QMenu>\n", "includes <QMenu> (Qt Widgets: platform/"),
    ("one program from another", "organizer/launcher/planted.cpp",
     '#include "organizer/config/main_form.h"\n', "(organizer/config/: organizer/launcher/"),
    ("network in the utility", "organizer/config/planted.cpp",
     "#include <QTcpSocket>\n", "includes <QTcpSocket> (Qt Network: organizer/config/"),
    ("a widget in the test terminal's rules", "testterm/core/links/planted.cpp",
     "#include <QPushButton>\n", "includes <QPushButton> (Qt Widgets: testterm/core/"),
    ("a tab from the test terminal's rules", "testterm/core/planted.h",
     '#pragma once\n#include "testterm/tabs/tab.h"\n', "(testterm/: testterm/core/"),
    ("a message box from the test terminal's rules", "testterm/core/send/planted.cpp",
     '#include "platform/widgets/message_box.h"\n', "(platform/widgets/: testterm/core/"),
    ("Qt in the discovery library", "testterm/discovery/planted.cpp",
     "#include <QString>\n", "includes <QString> (Qt Core: testterm/discovery/"),
    ("the organizer from the test terminal", "testterm/planted.cpp",
     '#include "organizer/core/common/instances.h"\n', "(organizer/core/: testterm/"),
    ("a folder without a row", "organizer/planned/planted.cpp",
     "#include <QString>\n", "organizer/planned/planted.cpp: its folder has no row"),
    ("what the rules may include", "organizer/core/tree/planted.cpp",
     '#include "organizer/core/macro/planted.h"\n#include "platform/registry.h"\n'
     "#include <QByteArray>\n#include <QColor>\n#include <openssl/evp.h>\n#include <vector>\n"
     '#include "planted.moc"\n', None),
    ("what a program may include", "organizer/launcher/tray/planted.cpp",
     '#include "organizer/launcher/planted.h"\n#include "organizer/shared-ui/planted.h"\n'
     '#include "platform/widgets/tray_icon.h"\n#include <QMenu>\n#include <QNetworkReply>\n', None),
    ("the discovery library's own", "testterm/discovery/planted.cpp",
     '#include "testterm/discovery/nvudps.h"\n#include <sys/socket.h>\n#include <thread>\n', None),
    ("tests include everything", "tests/organizer/core/planted.cpp",
     '#include "organizer/config/main_form.h"\n#include <QWidget>\n#include <QTest>\n', None),
]


SOURCE_TOPS = ("platform", "organizer", "editor", "testterm", "tests")


def copy_sources(root, tree):
    """The tree's page and C++ sources, so that the page's headers and folders exist."""
    os.makedirs(os.path.join(tree, "docs"))
    shutil.copy(os.path.join(root, "docs", "architecture.md"), os.path.join(tree, "docs"))
    for top in SOURCE_TOPS:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if name.endswith((".cpp", ".h")):
                    source = os.path.join(folder, name)
                    copy = os.path.join(tree, os.path.relpath(source, root))
                    os.makedirs(os.path.dirname(copy), exist_ok=True)
                    shutil.copy(source, copy)


def run_check(root, tree, qt_headers):
    check = subprocess.run(
        [sys.executable, os.path.join(root, "scripts", "check_layers.py"), "--root", tree,
         "--qt-headers", qt_headers], capture_output=True, text=True)
    return check.returncode, check.stdout + check.stderr


def run_case(root, tree, qt_headers, planted, text):
    path = os.path.join(tree, planted)
    made = not os.path.isdir(os.path.dirname(path))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as source:
        source.write(text)
    try:
        return run_check(root, tree, qt_headers)
    finally:
        os.remove(path)
        if made:
            os.removedirs(os.path.dirname(path))


def main(argv):
    root, qt_headers = argv
    failures = 0
    with tempfile.TemporaryDirectory(prefix="layers-") as tree:
        copy_sources(root, tree)
        # The copy as it is keeps the layers: each case's verdict is its planted file's.
        code, output = run_check(root, tree, qt_headers)
        if code != 0:
            print(f"FAIL the copied tree itself: exit {code}\n{output}")
            return 1
        for case, planted, text, breach in CASES:
            code, output = run_case(root, tree, qt_headers, planted, text)
            if breach is None:
                good = code == 0
                expected = "passes"
            else:
                good = code == 1 and breach in output
                expected = f"fails naming: {breach}"
            print(f"{'ok  ' if good else 'FAIL'} {case}")
            if not good:
                failures += 1
                print(f"  expected: {expected}\n  exit {code}, said:")
                print("".join(f"    {line}\n" for line in output.splitlines()), end="")
    print(f"{len(CASES) - failures} of {len(CASES)} planted trees judged as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
