"""What the launcher's and the viewer's journeys set up: settings written as the
configuration utility writes them, a connection file, the stand-in emulator, a loopback
version site and a stand-in browser opener."""
import http.server
import os
import shutil
import struct
import threading
import urllib.parse

from . import ui

KEY = "Software\\Wayfold"

# Ctrl+Alt+W as the settings store the hot key: virtual key in the low byte, 0x4000 Ctrl,
# 0x8000 Alt.
HOT_KEY_VALUE = 0x4000 | 0x8000 | ord("W")
HOT_KEY = "ctrl+alt+w"


def _registry(desk, *args):
    import subprocess
    tool = desk.fixture_bin("registry_writer/registry_writer")
    done = subprocess.run([tool, *args], capture_output=True, text=True)
    if done.returncode != 0:
        raise ui.JourneyFailed(f"registry_writer {' '.join(args)}: {done.stderr.strip()}")
    return done.stdout


def set_string(desk, name, text):
    _registry(desk, "set", KEY, name, text)


def set_integer(desk, name, number):
    _registry(desk, "setint", KEY, name, str(number))


def read_string(desk, name):
    try:
        return _registry(desk, "read", KEY, name)
    except ui.JourneyFailed:
        return None


def _record(level, name, macro=b"", popup=b"", schedule=b"", flags=0):
    out = struct.pack("<iiB", level, 6, flags)
    for text in (name, macro, popup, schedule, b"", b""):
        out += struct.pack("<i", len(text)) + text
    return out


def connection_file(desk, nodes, name="connections.wfx"):
    """Writes a connection file of top-level nodes [(name, macro)] (names and macros as
    the file stores them, URL-encoded) and returns its path."""
    records = [_record(1, n.encode(), m.encode()) for n, m in nodes]
    path = desk.path(name)
    with open(path, "wb") as f:
        f.write(b"WFX21" + struct.pack("<i", len(records)) + b"".join(records))
    return path


def install_emulator(desk):
    """The stand-in emulator as "zyview.exe" with its configuration beside it; the
    setting "Path2Zentyr" names it. Returns the folder its run records go to."""
    folder = desk.path("Zentyr")
    os.makedirs(folder, exist_ok=True)
    exe = os.path.join(folder, "zyview.exe")
    shutil.copy(desk.fixture_bin("emulator_standin/zyview_standin"), exe)
    os.chmod(exe, 0o755)
    shutil.copy(desk.source("tests/fixtures/emulator_standin/zentyr.ini"),
                os.path.join(folder, "zentyr.ini"))
    set_string(desk, "Path2Zentyr", exe)
    records = desk.path("emulator-records")
    os.makedirs(records, exist_ok=True)
    return records


def emulator_runs(records):
    """The complete run records of the stand-in emulator: [[argument, ...]]."""
    runs = []
    for entry in sorted(os.listdir(records)):
        run = os.path.join(records, entry)
        if not os.path.exists(os.path.join(run, "done")):
            continue
        with open(os.path.join(run, "args"), "rb") as f:
            runs.append([a.decode("utf-8", "replace") for a in f.read().split(b"\0") if a])
    return runs


def version_reply(versions=None, logs=None):
    """A version reply with a section per product: CR LF lines, a change log each."""
    versions = versions or {"Zentyr": "9.1", "Wayfold": "9.2", "ZYSEdit": "9.3"}
    logs = logs or {}
    text = ""
    for i, name in enumerate(("Zentyr", "Wayfold", "ZYSEdit")):
        log = logs.get(name, f"- {name} gets faster\r\n")
        text += (f"[{name}]\r\nVersion={versions[name]}\r\nReleased=2026-12-01\r\n"
                 f"DownloadId={41 + i}\r\n{log}[/{name}]\r\n")
    return text


class LoopbackSite:
    """A web site on loopback: `page(path)` gives a path's body (None: not found); every
    request is counted in `requests`."""
    content_type = "text/plain"

    def __init__(self):
        self.requests = []
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                site.requests.append(self.path)
                body = site.page(urllib.parse.urlparse(self.path).path)
                if body is None:
                    self.send_error(404)
                    return
                self.send_response(200)
                self.send_header("Content-Type", site.content_type)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def page(self, path):
        return None

    @property
    def base(self):
        return f"http://127.0.0.1:{self.server.server_address[1]}/"

    def close(self):
        """Stops answering and closes the port: a later connection is refused."""
        self.server.shutdown()
        self.server.server_close()


class VersionSite(LoopbackSite):
    """The maker's version page on loopback: answers "ver_info.php" with `reply`."""

    def __init__(self, reply):
        self.reply = reply
        super().__init__()

    def page(self, path):
        return self.reply.encode("latin-1") if path.endswith("/ver_info.php") else None


def version_site(desk, reply=None, store=True):
    """Starts the loopback site and aims "UpdateSite" at it; with `store`, the reply is
    also stored as the last one ("VersionInfo"), so that the menu offers the viewer."""
    site = VersionSite(reply or version_reply())
    set_string(desk, "UpdateSite", site.base)
    if store:
        set_string(desk, "VersionInfo", site.reply)
    return site


def browser_opener(desk, exit_code=0):
    """A stand-in "xdg-open" that records the address it is given and ends with
    `exit_code`. Returns (environment for the programs, file of the addresses)."""
    folder = desk.path("opener-bin")
    os.makedirs(folder, exist_ok=True)
    opened = desk.path("opened-addresses.txt")
    script = os.path.join(folder, "xdg-open")
    with open(script, "w") as f:
        f.write(f'#!/bin/sh\necho "$1" >> "{opened}"\nexit {exit_code}\n')
    os.chmod(script, 0o755)
    env = {"PATH": folder + ":" + os.environ.get("PATH", "/usr/bin:/bin")}
    return env, opened


def opened_addresses(path):
    try:
        with open(path) as f:
            return [line.strip() for line in f if line.strip()]
    except OSError:
        return []


def menu_item(launcher, caption):
    """A showing item of the launcher's open pop-up menu, looked up in the open pop-ups
    themselves (also while a mouse button is still down)."""
    def look():
        roots = ui.open_popups(launcher) + ui.children(launcher.app)
        for root in roots:
            # A menu opened while the button is down may first be seen empty; the
            # bridge's cached answer must not stand.
            try:
                root.clear_cache()
            except Exception:
                pass
            if ui.role(root) in ("popup menu", "menu") and ui.showing(root):
                for child in ui.children(root):
                    if ui.role(child) == "menu item" and ui.name(child) == caption:
                        return child
        return None

    return ui.wait_for(look, what=f'the menu item "{caption}" of {launcher.name}')


def open_menu(launcher):
    """Opens the launcher's menu with a right click on its icon; returns its "Exit"
    item."""
    x, y = ui.tray_icon("Wayfold")
    ui.click_at(x, y, button=3)
    return menu_item(launcher, "Exit")


def menu_open(launcher):
    for root in ui.open_popups(launcher) + ui.children(launcher.app):
        if ui.role(root) in ("popup menu", "menu") and ui.showing(root):
            return True
    return False


def info_popup(launcher, x, y):
    """Rests the pointer on the tray icon at (x, y) and returns the information pop-up
    that opens (its top-level window)."""
    ui.move_to(x, y)
    popup = ui.find(launcher.app, "label", lambda t: t.startswith("Computer Name:"))
    while ui.role(popup.parent) != "application":
        popup = popup.parent
    return popup


def close_menu(launcher):
    """Closes the launcher's menu with a click on the empty desktop; waits until it is
    gone."""
    ui.click_at(640, 500)
    ui.wait_for(lambda: not menu_open(launcher), what="the menu to close")


# The version viewer --------------------------------------------------------------
VIEWER_TITLE = "Wayfold:  Version Details"


def open_viewer(desk, opener_exit=0, reply=None):
    """Starts the launcher against a loopback site and opens the viewer from its menu.
    Returns (launcher, viewer, its window, the site, the file of opened addresses)."""
    site = version_site(desk, reply)
    env, opened = browser_opener(desk, opener_exit)
    wayfold = desk.start("Wayfold", env=env)
    open_menu(wayfold)
    ui.click(menu_item(wayfold, "New Version Details ..."))
    viewer = desk.started("Wayfoldv")
    window = ui.active(viewer.window(VIEWER_TITLE))
    return wayfold, viewer, window, site, opened


def links(window, caption):
    """The three rows' links of one kind ("Show details", "Install"), top to bottom."""
    found = ui.wait_for(lambda: ui.find_all(window, "link", caption) or None,
                        what=f'the "{caption}" links')
    return sorted(found, key=lambda n: ui.extents(n)[1])


def change_log(window):
    return ui.text(ui.find(window, "text"))
