"""Kestrum's Serial tab on a private desktop: the program started past its licence window,
a pair of connected pseudo-terminals made by socat (a null-modem cable: what one end writes
the other reads), and the steps every serial journey takes."""

import os
import re
import time

from . import ui

MAIN_TITLE = re.compile(r"^Kestrum SETUP utility")


def start(desk, *args):
    """Kestrum, its licence window closed, its main window active. Its device search at
    start goes to loopback, where nothing answers."""
    term = desk.start("Kestrum", *args, env={"KESTRUM_SEARCH_TARGET": "127.0.0.1:9"})
    licence = term.window("License information")
    ui.active(licence)
    ui.click(ui.find(licence, "push button", "Close"))
    ui.gone(term, name="License information")
    main = term.window(MAIN_TITLE)
    ui.active(main)
    return term, main


def serial_tab(main):
    """Brings the Serial tab to the front; returns its window."""
    ui.click(ui.find(main, "page tab", "Serial"))
    ui.find(main, "panel", " Serial port ")  # showing once the page is the current one
    return serial_window(main)


def focus(node, what, scope=None):
    """Clicks into a control until it has the keyboard focus: a page that has just come to
    the front may still move the focus to its own control after the first click. With
    `scope` (a combo box), focus anywhere in it counts: once its drop-down list has been
    open, the list's current cell reports the box's focus."""
    ui.click(node)
    clicks = [time.monotonic()]

    def focused():
        if ui.focused(node):
            return True
        if scope is not None and ui.find_all(scope, only_showing=False, pred=ui.focused):
            return True
        now = time.monotonic()
        if now - clicks[0] > 1.0:
            ui.click(node)
            clicks[0] = now
        return False

    ui.wait_for(focused, what=f"{what} to have the keyboard focus")


class PtyPair:
    """Two connected pseudo-terminals in the sandbox: `near` for Kestrum, `far` for the
    device. `hold_far()` keeps the far end open so that the pair lives on when a peer that
    used it ends (the pair hangs up when its last user goes)."""

    def __init__(self, desk, name="pty"):
        self.near = desk.path(name + "-kestrum")
        self.far = desk.path(name + "-device")
        self._holders = []
        self._socat = desk.helper(["socat", f"pty,raw,echo=0,link={self.near}",
                                   f"pty,raw,echo=0,link={self.far}"], name="socat-" + name)
        ui.wait_for(lambda: os.path.exists(self.near) and os.path.exists(self.far),
                    what="socat's pseudo-terminal pair")

    def _hold(self, path):
        fd = os.open(path, os.O_RDWR | os.O_NOCTTY | os.O_NONBLOCK)
        self._holders.append(fd)
        return fd

    def hold_far(self):
        """Keeps the device's end open; the holder never reads."""
        self._hold(self.far)

    def hold_near(self):
        """Keeps Kestrum's end open, so that the pair outlives each close of the port."""
        self._hold(self.near)

    def hang_up(self):
        """Kills socat, as a cable pulled out: both pseudo-terminals lose their other end
        (a read gives an error, as on an unplugged USB adapter)."""
        self._socat.kill()
        self._socat.wait(30)

    def open_device(self):
        """The device's end, raw, for the journey to read and write (non-blocking)."""
        import termios
        import tty
        fd = self._hold(self.far)
        tty.setraw(fd, termios.TCSANOW)
        return Device(fd)


class Device:
    """The far end of the pair as the journey's device: it collects what arrives."""

    def __init__(self, fd):
        self.fd = fd
        self.heard = b""

    def read(self):
        while True:
            try:
                chunk = os.read(self.fd, 65536)
            except BlockingIOError:
                break
            except OSError:
                break
            if not chunk:
                break
            self.heard += chunk
        return self.heard

    def write(self, data):
        os.write(self.fd, data)

    def wait_heard(self, check, what):
        return ui.wait_for(lambda: check(self.read()), what=what)


def labelled_by(node):
    """The names of the labels that name a control (its buddy labels): on this desktop
    a combo box's accessible name is its text, so the label is how it is found."""
    import pyatspi
    names = []
    try:
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    except Exception:  # noqa: a node that went away has no labels
        pass
    return names


def setting_box(main, caption):
    """A combo box of the " Serial port " group by its label ("Name", "Baud", ...)."""
    return ui.find(main, "combo box", pred=lambda n: caption in labelled_by(n))


def name_box(main):
    return setting_box(main, "Name")


def type_port_name(main, text):
    """Replaces the Name box's text by `text`, typed."""
    box = name_box(main)
    edit = ui.find(box, "text")
    focus(edit, "the Name box", scope=box)
    ui.key("ctrl+a")
    ui.type_text(text)
    ui.wait_for(lambda: ui.text(edit) == text, what=f'the Name box to show "{text}"')
    return edit


def open_port(main, path):
    """Types `path` into the Name box and presses Open; waits for the pane's line."""
    type_port_name(main, path)
    ui.click(ui.find(main, "push button", "Open"))
    pane = serial_window(main)
    ui.wait_for(lambda: f"Serial port {path} opened" in ui.text(pane),
                what=f'the line "Serial port {path} opened"')
    ui.find(main, "push button", "Close")
    return pane


def serial_window(main):
    return ui.find(main, "text", "Received/Sent data")


def wait_line(pane, text, what=None):
    return ui.wait_for(lambda: text in ui.text(pane), what=what or f'the line "{text}"')


def choose_file(term, path):
    """Answers the open-file dialog that is showing with `path`, typed into its File name
    box."""
    dialog = term.window("Open", role="dialog")
    ui.active(dialog)
    edit = ui.find(dialog, "text", "File name:")
    ui.wait_for(lambda: ui.focused(edit), what="the File name box to have the keyboard focus")
    ui.type_text(path)
    ui.wait_for(lambda: ui.text(edit) == path, what="the typed file name")
    ui.key("Return")
    ui.gone(term, "dialog", "Open")


def start_upload(term, main, firmware):
    """FW update, the firmware file chosen: waits until the upload panel shows."""
    ui.click(ui.find(main, "push button", "FW update"))
    choose_file(term, firmware)
    return ui.find(main, "push button", "Cancel")


def instructions(main):
    """The firmware panel's instructions for the device (the label reads them out)."""
    return ui.find(main, "label", lambda text: "Switch SETUP = ON" in text)


def write_firmware(desk, size, name="fw.nvk"):
    """A firmware file of `size` bytes in the sandbox; returns its path and content."""
    data = bytes((i * 31 ^ (i >> 8)) & 0xFF for i in range(size))
    path = desk.path(name)
    with open(path, "wb") as out:
        out.write(data)
    return path, data
