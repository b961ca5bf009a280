"""Kestrum's network journeys: starting the program past its first-start licence window,
its pages, its text boxes, and loopback peers (kestrum_net_peers.py) started as helpers."""

import os
import socket
import sys

from harness import ui

PEERS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "kestrum_net_peers.py")
TITLE_START = "Kestrum SETUP utility by "


def start(desk):
    """Starts Kestrum; closes the licence window of the first start. Returns the program
    and its main window, active."""
    # The device search at start goes to loopback, also where the journey shares the
    # machine's network.
    term = desk.start("Kestrum", env={"KESTRUM_SEARCH_TARGET": "127.0.0.1:9"})
    licence = term.window("License information", role="dialog")
    ui.active(licence)
    ui.click(ui.find(licence, "push button", "Close"))
    ui.gone(term, "dialog", "License information")
    main = term.window(lambda title: title.startswith(TITLE_START))
    ui.active(main)
    return term, main


def page(main, caption):
    """Makes a page current by a click on its tab."""
    tab = ui.find(main, "page tab", caption)
    ui.click(tab)
    # The tab list is named after its current page.
    tabs = ui.find(main, "page tab list")
    ui.wait_for(lambda: ui.name(tabs) == caption, what=f'the page "{caption}" to be current')


def control(main, role, name):
    """A control of the current page: showing, with a place inside the window (a page
    that was current a moment ago may still be reported as showing)."""
    return ui.find(main, role, name, pred=lambda n: inside(n, main))


def replace_text(box, text):
    """Types `text` into a text box in place of what it holds."""
    ui.expect(ui.enabled(box), f"{ui.name(box)!r} is disabled")
    ui.click(box)
    ui.wait_for(lambda: ui.focused(box), what=f"{ui.name(box)!r} to have the keyboard focus")
    ui.key("ctrl+a", "BackSpace")
    ui.type_text(text)
    ui.wait_for(lambda: ui.text(box) == text, what=f"{ui.name(box)!r} to show {text!r}")


def free_port(kind=socket.SOCK_STREAM):
    """A loopback port nothing holds now."""
    with socket.socket(socket.AF_INET, kind) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def peer(desk, *args):
    return desk.helper([sys.executable, PEERS, *args], name="peer-" + args[0])


def announced_port(path):
    """The port a peer wrote to `path` once it was ready."""
    def read():
        try:
            with open(path) as f:
                return int(f.read())
        except (OSError, ValueError):
            return None
    return ui.wait_for(read, what=f"the peer to announce its port in {path}")


def received(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return b""


def wait_received(path, data, what):
    ui.wait_for(lambda: data in received(path), what=what)


def inside(node, window):
    """Whether a control lies whole inside the window on the screen."""
    x, y, w, h = ui.extents(node)
    wx, wy, ww, wh = ui.extents(window)
    return w > 0 and h > 0 and x >= wx and y >= wy and x + w <= wx + ww and y + h <= wy + wh


PAGES = ("UDP Setup", "Serial", "TCP Client", "TCP Server", "UDP", "Test Mode", "About")
CONTROL_ROLES = ("push button", "text", "check box", "combo box", "list", "radio button")


def cut_controls(main):
    """The controls of the current page that do not lie whole inside the window. On a page
    taller than its room, what lies below is scrolled in with the mouse wheel first: a
    control counts as cut only when scrolling does not bring it whole into the window."""
    cut = [node for role in CONTROL_ROLES for node in ui.find_all(main, role)
           if not inside(node, main)]
    bar = page_scroll_bar(main) if cut else None
    if bar is not None:
        scroll_page(bar, to_end=True)
        cut = [node for node in cut if not inside(node, main)]
        scroll_page(bar, to_end=False)
    return [f"{ui.role(node)} {ui.name(node)!r} at {ui.extents(node)}" for node in cut]


def page_scroll_bar(main):
    """The shown page's vertical scroll bar, when the page is taller than its room: the
    one at least half as high as the window (a pane's own bar is shorter)."""
    _, _, _, window_height = ui.extents(main)
    for bar in ui.find_all(main, "scroll bar"):
        x, y, w, h = ui.extents(bar)
        if inside(bar, main) and h > 2 * w and h >= window_height // 2:
            return bar
    return None


def scroll_page(bar, to_end):
    """Turns the mouse wheel over the page's scroll bar until the page shows its end (its
    start)."""
    # Once, and only where the pointer is not already: a pointer "moved" to where it is
    # waits for a motion that never comes.
    x, y = ui.center(bar)
    here = dict(line.split("=", 1) for line in
                ui.xdotool("getmouselocation", "--shell").split() if "=" in line)
    if (int(here.get("X", -1)), int(here.get("Y", -1))) != (x, y):
        ui.move_to(x, y)

    def there():
        value = bar.queryValue()
        if value.currentValue >= value.maximumValue if to_end else \
                value.currentValue <= value.minimumValue:
            return True
        ui.xdotool("click", "5" if to_end else "4")
        return False
    ui.wait_for(there, what="the page to scroll to its " + ("end" if to_end else "start"))
