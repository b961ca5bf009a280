"""Finding controls through the accessibility tree and acting on them with real input.

Controls are found by role and accessible name, as a screen reader names them; every
action is real input through the X server (xdotool), never a call into the program.
Every look-up waits for what it looks for, with a generous time-out."""

import os
import re
import subprocess
import time

TIMEOUT = 30.0 * float(os.environ.get("WAYFOLD_E2E_TIMEOUT_SCALE", "1"))

_desktop = None
pyatspi = None


class JourneyFailed(AssertionError):
    pass


_popups = []
_unanswered = {}  # id of a pop-up node -> questions it left unanswered in a row
_context = None
POPUP_ROLES = ("popup menu", "menu", "window", "tool tip", "list", "combo box")


def attach(desktop):
    """Connects to the desktop's accessibility bus (after DISPLAY and the bus are set)."""
    global _desktop, pyatspi, _context
    _desktop = desktop
    import pyatspi as module  # noqa: needs the session bus of the journey
    from gi.repository import Atspi, GLib
    pyatspi = module
    _context = GLib.MainContext.default()
    # A question to a program gets an answer within 0.8 s by default, or fails: too short
    # for a program on a busy machine that is painting a new window. No keyboard event goes
    # through the registry here (input is xdotool's), so a long wait holds nothing up.
    Atspi.set_timeout(int(10000 * TIMEOUT / 30.0), 15000)
    # Pop-up windows (menus, drop-down lists) are no children of their application on
    # the bus; they are known from the event that shows them.
    pyatspi.Registry.registerEventListener(_on_showing, "object:state-changed:showing")


def _on_showing(event):
    if not event.detail1 or event.source is None or event.source in _popups:
        return
    try:
        kind = event.source.getRoleName()
    except Exception:
        # The program, busy opening the window, left the question unanswered: it is asked
        # again in open_popups rather than the pop-up lost.
        kind = None
    if kind is None or kind in POPUP_ROLES:
        _popups.append(event.source)


def listen(event_type):
    """Records the accessibility events of `event_type` (e.g. "object:state-changed:focused",
    "object:text-changed") from now on, as a screen reader hears them: returns a list that
    fills with (role, name, detail1) of each event's source as the events arrive (the
    waits deliver them)."""
    heard = []

    def on_event(event):
        try:
            heard.append((event.source.getRoleName(), event.source.name, event.detail1))
        except Exception:
            heard.append((None, None, event.detail1))

    pyatspi.Registry.registerEventListener(on_event, event_type)
    return heard


def pump():
    """Delivers the accessibility events that have arrived."""
    if _context is not None:
        while _context.pending():
            _context.iteration(False)


def open_popups(program=None):
    """The pop-up menus and lists showing now (of one program, or of all)."""
    pump()
    alive_popups = []
    for node in list(_popups):
        try:
            kind = node.getRoleName()
            shown = node.getState().contains(pyatspi.STATE_SHOWING)
            _unanswered.pop(id(node), None)
        except Exception:
            # No answer now: kept, since an open pop-up sends no second showing event;
            # one that never answers again (it was destroyed) is let go in the end.
            _unanswered[id(node)] = _unanswered.get(id(node), 0) + 1
            if _unanswered[id(node)] > 50:
                _popups.remove(node)
                del _unanswered[id(node)]
            continue
        if kind not in POPUP_ROLES or not shown:
            # Hidden (it comes back with its next showing event), or no pop-up.
            _popups.remove(node)
            continue
        if program is not None:
            try:
                if node.get_process_id() != program.pid:
                    continue
            except Exception:
                continue
        if node not in alive_popups:
            alive_popups.append(node)
    return alive_popups


# Waiting ------------------------------------------------------------------------------
def wait_for(check, timeout=None, what="the expected state", check_alive=None, interval=0.1):
    """Polls `check` until it returns something true and returns that. A check that raises
    (an object that went away mid-look) counts as not yet. `check_alive` is a Program
    that must stay running meanwhile."""
    timeout = TIMEOUT if timeout is None else timeout
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        pump()
        try:
            result = check()
            if result:
                return result
        except JourneyFailed:
            raise
        except Exception as error:  # D-Bus errors of objects that just went away
            last_error = error
        if check_alive is not None and not check_alive.running():
            raise JourneyFailed(f"{check_alive.name} ended (status {check_alive.proc.returncode}) "
                                f"while waiting for {what}")
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise JourneyFailed(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(interval)


def expect(condition, message):
    if not condition:
        raise JourneyFailed(message)


# The tree -----------------------------------------------------------------------------
def desktop_node():
    return pyatspi.Registry.getDesktop(0)


def children(node):
    result = []
    try:
        count = node.childCount
    except Exception:
        return result
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            result.append(child)
    return result


def application(pid):
    for app in children(desktop_node()):
        try:
            if app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def alive(node):
    try:
        node.getRole()
        return True
    except Exception:
        return False


def role(node):
    try:
        return node.getRoleName()
    except Exception:
        return ""


def name(node):
    try:
        return node.name or ""
    except Exception:
        return ""


def _states(node):
    try:
        return node.getState()
    except Exception:
        return None


def has_state(node, state_name):
    states = _states(node)
    state = getattr(pyatspi, "STATE_" + state_name.upper())
    return states is not None and states.contains(state)


def enabled(node):
    return has_state(node, "enabled")


def checked(node):
    return has_state(node, "checked")


def focused(node):
    return has_state(node, "focused")


def selected(node):
    return has_state(node, "selected")


def showing(node):
    return has_state(node, "showing")


def text(node):
    """A control's text: its Text interface, else its value, else its name."""
    try:
        t = node.queryText()
        return t.getText(0, t.characterCount)
    except Exception:
        pass
    return name(node)


def value(node):
    try:
        return node.queryValue().currentValue
    except Exception:
        return None


def _matches(node, want_role, want_name):
    if want_role is not None:
        roles = (want_role,) if isinstance(want_role, str) else tuple(want_role)
        if role(node) not in roles:
            return False
    if want_name is None:
        return True
    actual = name(node)
    if isinstance(want_name, re.Pattern):
        return want_name.search(actual) is not None
    if callable(want_name):
        return bool(want_name(actual))
    return actual == want_name


def find_all(root, role=None, name=None, only_showing=True, limit=5000, pred=None):
    """Every descendant of `root` with the role and name (a string matches exactly, a
    compiled pattern searches, a callable decides), breadth first. A Program's
    descendants are those of its application and of its open pop-ups."""
    from .desktop import Program
    if isinstance(root, Program):
        found = []
        for popup in open_popups(root):
            if _matches(popup, role, name) and (pred is None or pred(popup)):
                found.append(popup)
            found += find_all(popup, role, name, only_showing, limit, pred)
        return find_all(root.app, role, name, only_showing, limit, pred) + found
    found = []
    queue = [root]
    visited = 0
    while queue and visited < limit:
        node = queue.pop(0)
        visited += 1
        for child in children(node):
            if only_showing and not showing(child):
                # Closed menus and hidden pages: skip the whole branch.
                continue
            if _matches(child, role, name) and (pred is None or pred(child)):
                found.append(child)
            queue.append(child)
    return found


def find(root, role=None, name=None, timeout=None, only_showing=True, pred=None, index=0):
    """Waits for a descendant of `root` (a node or a Program) and returns it."""
    from .desktop import Program
    program = root if isinstance(root, Program) else None

    def look():
        bases = [program.app] + open_popups(program) if program is not None else [root]
        hits = []
        for base in bases:
            if base in open_popups() and _matches(base, role, name):
                hits.append(base)
            hits += find_all(base, role, name, only_showing, pred=pred)
        return hits[index] if len(hits) > index else None

    what = f"{role or 'control'} {describe(name)}"
    if program is not None:
        what += f" in {program.name}"
    return wait_for(look, timeout, what, check_alive=program)


def gone(root, role=None, name=None, timeout=None):
    """Waits until no showing descendant has the role and name."""
    from .desktop import Program
    program = root if isinstance(root, Program) else None
    bases = lambda: [program.app] + open_popups(program) if program else [root]  # noqa: E731
    wait_for(lambda: not any(find_all(b, role, name) for b in bases()), timeout,
             f"{role or 'control'} {describe(name)} to go away")


def describe(want_name):
    if want_name is None:
        return "(any name)"
    if isinstance(want_name, re.Pattern):
        return f"/{want_name.pattern}/"
    return repr(want_name)


def window(program, name=None, role=None, timeout=None):
    """A showing top-level window of the program (frame, dialog, window)."""
    roles = role

    def look():
        for child in children(program.app):
            if _matches(child, roles, name) and showing(child):
                return child
        return None

    return wait_for(look, timeout, f"window {describe(name)} of {program.name}",
                    check_alive=program)


def active(window_node, timeout=None):
    """Waits until a top-level window is the active one (the window manager gave it the
    focus): input sent before that may land nowhere."""
    wait_for(lambda: has_state(window_node, "active"), timeout,
             f"window {describe(name(window_node))} to be active")
    return window_node


def windows(program):
    return [w for w in children(program.app) if showing(w)]


# Geometry -----------------------------------------------------------------------------
def extents(node):
    """(x, y, width, height) of a control on the screen."""
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def center(node):
    x, y, w, h = extents(node)
    return x + w // 2, y + h // 2


# Input --------------------------------------------------------------------------------
def xdotool(*args):
    try:
        result = subprocess.run(["xdotool", *map(str, args)], capture_output=True, text=True,
                                timeout=60)
    except subprocess.TimeoutExpired:
        raise JourneyFailed(f"xdotool {' '.join(map(str, args))} hung for 60 s") from None
    if result.returncode != 0:
        raise JourneyFailed(f"xdotool {' '.join(map(str, args))} failed: {result.stderr.strip()}")
    return result.stdout


def move_to(x, y):
    xdotool("mousemove", "--sync", x, y)


def click_at(x, y, button=1, count=1):
    move_to(x, y)
    xdotool("click", "--repeat", count, "--delay", 80, button)


def click(node, button=1, count=1, dx=None, dy=None):
    """Clicks a control where a user would: its middle (or dx, dy from its top left)."""
    wait_for(lambda: extents(node)[2] > 0 and extents(node)[3] > 0, what=f"{describe(name(node))} "
             "to have a place on the screen")
    x, y, w, h = extents(node)
    px = x + (w // 2 if dx is None else dx)
    py = y + (h // 2 if dy is None else dy)
    click_at(px, py, button, count)


def right_click(node, **kwargs):
    click(node, button=3, **kwargs)


def double_click(node, **kwargs):
    click(node, count=2, **kwargs)


def key(*keys):
    """Presses keys in turn, each a chord in xdotool's words ("ctrl+s", "Return", "F1")."""
    for k in keys:
        xdotool("key", "--clearmodifiers", k)


def type_text(value, delay=15):
    xdotool("type", "--clearmodifiers", "--delay", delay, value)


def drag(source, target, steps=10, button=1, target_dy=None):
    """Presses on `source`, moves to `target` in `steps` steps and releases."""
    sx, sy = center(source)
    tx, ty = center(target)
    if target_dy is not None:
        ty = extents(target)[1] + target_dy
    drag_points(sx, sy, tx, ty, steps, button)


def drag_points(sx, sy, tx, ty, steps=10, button=1):
    move_to(sx, sy)
    xdotool("mousedown", button)
    for i in range(1, steps + 1):
        move_to(sx + (tx - sx) * i // steps, sy + (ty - sy) * i // steps)
        time.sleep(0.03)
    xdotool("mouseup", button)


def activate(window_node):
    """Gives a top-level window the focus the way a click on it would (its title bar)."""
    x, y, w, _ = extents(window_node)
    click_at(x + w // 2, max(y - 10, 1))


# Menus --------------------------------------------------------------------------------
def menu_bar_item(program, caption):
    return find(program, ("menu item", "menu"), caption,
                pred=lambda n: role(n.parent) == "menu bar")


def choose(program, *path):
    """Opens a main-menu path with the mouse: choose(prog, "File", "Open...")."""
    click(menu_bar_item(program, path[0]))
    for caption in path[1:]:
        item = find(program, ("menu item", "menu", "check menu item", "radio menu item"),
                    caption)
        click(item)


def popup_item(program, caption, timeout=None):
    """A showing item of an open pop-up or drop-down menu of the program."""
    return find(program, ("menu item", "menu", "check menu item", "radio menu item"), caption,
                timeout=timeout)


# Reports ------------------------------------------------------------------------------
STATE_WORDS = ("enabled", "focused", "showing", "checked", "selected", "editable")


def dump(node, out, depth=0, limit=[0], max_nodes=6000):
    if limit[0] >= max_nodes:
        return
    limit[0] += 1
    flags = [w for w in STATE_WORDS if has_state(node, w)]
    try:
        x, y, w, h = extents(node)
        place = f" @{x},{y} {w}x{h}"
    except Exception:
        place = ""
    extra = ""
    if role(node) in ("text", "password text", "entry", "spin button", "combo box"):
        extra = f" text={text(node)[:80]!r}"
    out.write(f"{'  ' * depth}{role(node)} {name(node)!r} {' '.join(flags)}{place}{extra}\n")
    for child in children(node):
        dump(child, out, depth + 1, limit, max_nodes)


def dump_tree(path):
    """Writes every application's accessible tree to `path`."""
    with open(path, "w", encoding="utf-8") as out:
        for app in children(desktop_node()):
            try:
                pid = app.get_process_id()
            except Exception:
                pid = "?"
            out.write(f"== application {name(app)!r} pid {pid}\n")
            dump(app, out, 0, [0])
        for popup in open_popups():
            out.write("== open pop-up\n")
            dump(popup, out, 0, [0])
    return path


# The notification area ----------------------------------------------------------------
_TREE_LINE = re.compile(r'^(\s*)(0x[0-9a-f]+) (?:"([^"]*)"|\(has no name\)): .*?'
                        r'(\d+)x(\d+)[+-]-?\d+[+-]-?\d+\s+\+(-?\d+)\+(-?\d+)')


def tray_icons():
    """[(title, x, y, width, height, window id)] of the icons docked in the tray host's
    panel."""
    try:
        out = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True,
                             timeout=20).stdout
    except subprocess.TimeoutExpired:
        return []
    icons = []
    panel_depth = None
    for line in out.splitlines():
        m = _TREE_LINE.match(line)
        if not m:
            continue
        depth = len(m.group(1))
        title = m.group(3) or ""
        w, h, x, y = (int(m.group(i)) for i in (4, 5, 6, 7))
        if panel_depth is not None and depth <= panel_depth:
            panel_depth = None
        if title == "panel" and '"trayer")' in line:
            panel_depth = depth
            continue
        if panel_depth is not None and title and w > 1 and h > 1:
            icons.append((title, x, y, w, h, m.group(2)))
    return icons


def _viewable(window_id):
    """Whether an X window and all its parents are mapped: the host reparents an icon
    into its panel before it maps it, and a click in between reaches the panel."""
    try:
        out = subprocess.run(["xwininfo", "-id", window_id], capture_output=True, text=True,
                             timeout=20).stdout
    except subprocess.TimeoutExpired:
        return False
    return "Map State: IsViewable" in out


def tray_icon(title, timeout=None):
    """The middle of the tray icon whose window carries `title` (the program's name)."""
    def look():
        for t, x, y, w, h, window_id in tray_icons():
            if t == title and _viewable(window_id):
                return x + w // 2, y + h // 2
        return None

    return wait_for(look, timeout, f"the tray icon of {title}")
