"""ZYSEdit on a journey's desktop: its settings store seeded and read as a earlier session
would have left it (through the registry_writer test rig, in its own process), the
stand-in macro interpreter, and the editor's main window, ribbon and document found the
way a user sees them."""

import os
import shutil
import subprocess

from . import ui

KEY = "Software\\ZYSEdit"
PLACEMENT_KEY = KEY + "\\TfrmMain"
SUFFIX = " - ZYSEditor"
NONAME = "Noname.ZYS" + SUFFIX


def _writer(desk):
    return desk.fixture_bin("registry_writer/registry_writer")


def store(desk, values, key=KEY):
    """Writes settings values before the editor starts: ints as numbers, text as strings."""
    for name, value in values.items():
        kind = "integer" if isinstance(value, (bool, int)) else "string"
        result = subprocess.run([_writer(desk), kind, key, name, str(int(value)) if kind ==
                                 "integer" else value], capture_output=True, text=True)
        ui.expect(result.returncode == 0, f"cannot store {name}: {result.stderr.strip()}")


def read(desk, name, key=KEY):
    """A string value of the settings store, None when it is missing."""
    result = subprocess.run([_writer(desk), "read", key, name], capture_output=True)
    return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else None


def install_interpreter(desk):
    """The stand-in interpreter as "zyrun.exe" in a folder of the sandbox, stored as the
    interpreter path. Returns the folder; its records/ tell each run."""
    folder = desk.path("home", "Zentyr")
    os.makedirs(folder, exist_ok=True)
    target = os.path.join(folder, "zyrun.exe")
    shutil.copy(desk.fixture_bin("emulator_standin/zyview_standin"), target)
    os.chmod(target, 0o755)
    store(desk, {"Path2Zentyr": target})
    return folder


def runs(folder):
    """The interpreter's completed runs: [(arguments, {index: copied file bytes})]."""
    found = []
    n = 1
    while os.path.exists(os.path.join(folder, "records", str(n), "done")):
        record = os.path.join(folder, "records", str(n))
        with open(os.path.join(record, "args"), "rb") as f:
            args = f.read().split(b"\0")[:-1]
        files = {}
        for i in range(len(args)):
            path = os.path.join(record, f"file{i + 1}")
            if os.path.exists(path):
                with open(path, "rb") as f:
                    files[i] = f.read()
        found.append((args, files))
        n += 1
    return found


def start(desk, *args, interpreter=True, settings=None):
    """Starts the editor (with the stand-in interpreter unless told otherwise) and waits
    for its main window to be the active one. Returns (program, main window)."""
    folder = install_interpreter(desk) if interpreter else None
    if settings:
        store(desk, settings)
    editor = desk.start("ZYSEdit", *args)
    editor.interpreter = folder
    main = editor.window(lambda n: n.endswith(SUFFIX), role="filler")
    ui.active(main)
    return editor, main


def document(main):
    """The editor control."""
    return ui.find(main, "text", pred=lambda n: ui.has_state(n, "editable"))


def tab(editor, caption):
    return ui.find(editor, "page tab", caption)


def button(root, caption):
    return ui.find(root, ("push button", "toggle button", "check box"), caption)


def title_windows(title):
    """X ids of the mapped windows whose title is exactly `title`."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" %
                          title.replace(".", "\\.").replace("*", "\\*")],
                         capture_output=True, text=True).stdout
    return [int(w) for w in out.split()]


def x_geometry(window_id):
    """(x, y, width, height) of an X window on the screen (its client area)."""
    out = subprocess.run(["xwininfo", "-id", str(window_id)], capture_output=True,
                         text=True).stdout
    values = {}
    for line in out.splitlines():
        if ":" in line:
            k, _, v = line.strip().partition(":")
            values[k.strip()] = v.strip()
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
            int(values["Width"]), int(values["Height"]))


def close(editor, main):
    """Closes the editor as a user does with Alt+F4 and waits for it to end."""
    ui.active(main)
    ui.key("alt+F4")
    editor.wait_exit(30)
