"""What a screen-reader and keyboard user meets in a window: every control named and with
the role of what it draws, and the Tab key reaching every control in the order they stand
on the screen.

`check_names(window)` walks the showing accessible tree of a window (a page, a tab) and
fails on a control without a name, on a control named after the group that holds it, on
two controls sharing a name and on a control whose role is not the one expected for it.
`walk_tabs(window)` presses Tab (real key presses) until the focus comes round again and
fails on a control the focus never reached and on a Tab order against the screen order:
rows top to bottom (controls whose tops lie within a few pixels count as one row), left
to right, a group's controls kept together."""

import functools
import time

from . import ui

# Roles a user reads or works; a control of another role counts where it takes the focus.
CONTROL_ROLES = {
    "push button", "toggle button", "check box", "radio button", "text", "password text",
    "combo box", "list", "tree", "table", "tree table", "spin button", "slider", "link",
    "page tab", "tool bar", "entry", "dial", "editbar", "scroll bar",
}
# Controls whose parts (items, the edit of a combo box, the tabs) are one Tab stop.
COMPOSITE_ROLES = {"combo box", "spin button", "page tab list", "list", "tree", "table",
                   "tree table"}
# Controls whose names may repeat in one window without harm.
# Controls named by their own caption: two of one caption are the window's own words (a
# command in the ribbon and in the quick access bar), a group's name on one is a fault.
OWN_CAPTION_ROLES = {"push button", "toggle button", "check box", "radio button", "link"}
REPEATABLE_ROLES = {"page tab", "scroll bar"} | OWN_CAPTION_ROLES
GROUP_ROLES = {"panel", "grouping"}
# Where a scroll bar is a control of its own (a colour bar), not part of a scrolled view.
# (A scrolled view's bars sit in a filler of their own.)
SCROLL_BAR_HOLDERS = GROUP_ROLES | {"frame", "dialog", "window", "page tab"}
ROW_TOLERANCE = 8


class Report:
    """What one check saw: the number of controls walked and the faults found."""

    def __init__(self, what):
        self.what = what
        self.controls = 0
        self.faults = []

    def fault(self, text):
        self.faults.append(text)


_summary = []
_faults = []


def _record(what, faults):
    for f in faults:
        print(f"accessibility fault: {what}: {f}", flush=True)
        _faults.append(f"{what}: {f}")


def finish():
    """Fails the journey with every fault the checks found (each check goes on past a
    fault, so one run tells them all); prints the controls walked per window."""
    print("accessibility summary:\n  " + "\n  ".join(_summary), flush=True)
    ui.expect(not _faults, f"{len(_faults)} accessibility faults:\n  " + "\n  ".join(_faults))


def summary():
    """One line per checked window: the controls walked and the Tab stops reached."""
    return list(_summary)


def _label(node):
    try:
        x, y, w, h = ui.extents(node)
        place = f" at {x},{y}"
    except Exception:
        place = ""
    return f"{ui.role(node)} {ui.name(node)!r}{place}"


def _ancestors(node, top):
    chain = []
    current = node
    for _ in range(60):
        try:
            current = current.parent
        except Exception:
            break
        if current is None:
            break
        chain.append(current)
        if current == top:
            break
    return chain


def _is_control(node):
    r = ui.role(node)
    if r == "scroll bar":
        try:
            return ui.role(node.parent) in SCROLL_BAR_HOLDERS
        except Exception:
            return False
    return r in CONTROL_ROLES or (ui.has_state(node, "focusable") and r not in
                                  ITEM_ROLES | CONTAINER_ROLES |
                                  {"page tab list", "check menu item", "radio menu item"})


def controls(window, include=()):
    """The showing controls of a window with a place on the screen, in tree order;
    `include` adds roles (a menu's items)."""
    found = []
    try:
        wx, wy, ww, wh = ui.extents(window)
    except Exception:
        wx = wy = ww = wh = None
    for node in ui.find_all(window, pred=lambda n: _is_control(n) or ui.role(n) in include):
        try:
            x, y, w, h = ui.extents(node)
        except Exception:
            continue
        if w <= 0 or h <= 0:
            continue
        # A page that was current a moment ago may still be reported as showing, in a
        # place outside the window.
        if ww and (x + w <= wx or y + h <= wy or x >= wx + ww or y >= wy + wh):
            continue
        found.append(node)
    return found


def check_names(window, what=None, roles=None, shared=(), ignore=(), include=()):
    """Fails on the controls of `window` a screen reader cannot tell apart or that tell
    the wrong thing. `roles` maps names to the role they must have (what they draw);
    `shared` lists names that may stand on more than one control; `ignore` is a callable
    or names of controls left out. Returns the number of controls walked."""
    what = what or ui.name(window)
    report = Report(what)
    nodes = controls(window, include)
    report.controls = len(nodes)
    by_name = {}
    for node in nodes:
        n = ui.name(node)
        r = ui.role(node)
        if n in ignore:
            continue
        if not n.strip():
            report.fault(f"no name: {_label(node)}")
            continue
        ancestors = _ancestors(node, window)
        for group in ancestors:
            # A group's caption may stand for its only control; beside others, a control
            # named after its group says nothing of its own. A button's caption may be
            # the group's word ("Send" in " Send "); one without a caption takes the
            # group's title as it stands, with the spaces around it.
            g = ui.name(group)
            after_group = g.strip() and (g == n and n != n.strip() if r in OWN_CAPTION_ROLES
                                         else g.strip() == n.strip())
            if ui.role(group) in GROUP_ROLES and after_group and \
                    len([c for c in nodes if group in _ancestors(c, window)]) > 1:
                report.fault(f"named after its group instead of its label: {_label(node)}")
                break
        inside_composite = any(ui.role(a) in COMPOSITE_ROLES for a in ancestors if a != window)
        if r not in REPEATABLE_ROLES and not inside_composite:
            by_name.setdefault(n.strip(), []).append(node)
    for n, same in by_name.items():
        if len(same) > 1 and n not in shared:
            report.fault(f"{len(same)} controls share the name {n!r}: " +
                         ", ".join(_label(s) for s in same))
    for n, want in (roles or {}).items():
        hits = [node for node in nodes if ui.name(node) == n]
        if not hits:
            report.fault(f"no control named {n!r}")
        for node in hits:
            if ui.role(node) != want:
                report.fault(f"{_label(node)} draws a {want} but tells a {ui.role(node)}")
    _summary.append(f"{what}: {report.controls} controls named")
    print(f"accessibility: {what}: {report.controls} controls walked", flush=True)
    _record(what, report.faults)
    return report.controls


# The Tab order ------------------------------------------------------------------------
def _stop(node, window):
    """The Tab stop a focused node belongs to: the outermost composite around it."""
    stop = node
    for parent in _ancestors(node, window):
        if parent == window:
            break
        if ui.role(parent) in COMPOSITE_ROLES:
            stop = parent
    return stop


ITEM_ROLES = {"table cell", "list item", "tree item", "page tab", "menu item"}
CONTAINER_ROLES = {"filler", "panel", "grouping", "scroll pane", "viewport"}


def _focused(window):
    """The Tab stop that has the keyboard focus. A view's current item and a tab bar's
    current tab tell "focused" even while the focus is elsewhere: a focused control
    counts first, an item only when no control is focused."""
    return _focus(window)[0]


def _focus(window):
    """(the focused Tab stop, whether a control itself told the focus, not an item)."""
    hits = ui.find_all(window, pred=ui.focused)
    if not hits:
        return None, False
    own = [h for h in hits if ui.role(h) not in ITEM_ROLES | CONTAINER_ROLES]
    node = own[0] if own else hits[-1]
    if ui.role(node) in CONTAINER_ROLES:
        # A scrolled view's viewport: the view around it is the control.
        for parent in _ancestors(node, window):
            if parent == window:
                break
            if _is_control(parent):
                node = parent
                break
    return _stop(node, window), bool(own)


def _moved_focus(window, current):
    """A check for ui.wait_for: the stop the focus moved to from `current`, once the
    answer holds (the focus events of both controls arrive one after the other; an item's
    stale "focused" counts only when it stays a while)."""
    seen = {"node": None, "since": 0.0}

    def look():
        node, own = _focus(window)
        now = time.monotonic()
        if node is None or node == current:
            seen["node"] = None
            return None
        if node != seen["node"]:
            seen["node"], seen["since"] = node, now
            return None
        return node if now - seen["since"] >= (0.2 if own else 1.0) else None
    return look


def tab_stops(window):
    """The controls Tab must reach: enabled, focusable and showing, a composite as one."""
    stops = []
    for node in controls(window):
        if not (ui.enabled(node) and ui.has_state(node, "focusable")):
            continue
        if ui.role(node) in ("scroll bar", "menu bar", "tool bar"):
            continue
        stop = _stop(node, window)
        if stop not in stops:
            stops.append(stop)
    return stops


def _same_radio_group(a, b):
    return ui.role(a) == ui.role(b) == "radio button" and a.parent == b.parent


def _screen_before(a, b, window):
    """Compares two controls in screen order, inside the innermost group they share."""
    chain_a = [a] + _ancestors(a, window)
    chain_b = [b] + _ancestors(b, window)
    common = next((n for n in chain_a if n in chain_b), window)
    pa = chain_a[chain_a.index(common) - 1] if common in chain_a and \
        chain_a.index(common) > 0 else a
    pb = chain_b[chain_b.index(common) - 1] if common in chain_b and \
        chain_b.index(common) > 0 else b
    ax, ay, _, _ = ui.extents(pa)
    bx, by, _, _ = ui.extents(pb)
    if abs(ay - by) > ROW_TOLERANCE:
        return -1 if ay < by else 1
    return -1 if ax < bx else (1 if ax > bx else 0)


def screen_order(nodes, window):
    return sorted(nodes, key=functools.cmp_to_key(lambda a, b: _screen_before(a, b, window)))


def tab_round(window, what=None, first=None, keep_tab=(), max_steps=120):
    """Presses Tab from `first` (a control, clicked; else where the focus is) until the
    focus comes round. `keep_tab` names controls that keep Tab for themselves (a
    terminal pane sending it): there Ctrl+Tab moves on. Returns the stops the focus
    took, in order, and the faults of the round (the focus stuck or running round); no
    stops when no control takes the focus."""
    what = what or ui.name(window)
    ui.active(window)
    if first is not None:
        ui.click(first)
        try:
            ui.wait_for(lambda: _focused(window) == _stop(first, window), timeout=5,
                        what=f"{_label(first)} to take the focus")
        except ui.JourneyFailed:
            pass  # a click that gives no focus (a page tab): the walk starts where it is
    start = None
    for _ in range(3):
        try:
            start = ui.wait_for(lambda: _focused(window), timeout=5,
                                what=f"a focused control in {what}")
            break
        except ui.JourneyFailed:
            ui.key("Tab")  # the focus sits on a control that no longer shows
    if start is None:
        return [], ["no control takes the keyboard focus"]
    visited = [start]
    faults = []
    current = start
    for _ in range(max_steps):
        tab = "ctrl+Tab" if ui.name(current) in keep_tab else "Tab"
        ui.key(tab)
        try:
            moved = ui.wait_for(_moved_focus(window, current), timeout=5,
                                what=f"the focus to leave {_label(current)}")
        except ui.JourneyFailed:
            faults.append(f"{tab} stays in {_label(current)}")
            break
        current = moved
        if current == start:
            break
        if current in visited:
            faults.append(f"Tab runs round without coming back to {_label(start)}: "
                          f"{_label(current)} again")
            break
        visited.append(current)
    return visited, faults


def walk_tabs(window, what=None, first=None, keep_tab=(), leave=(), order=True,
              max_steps=120):
    """Presses Tab from `first` (a control, clicked; else where the focus is) until the
    focus comes round (tab_round). `leave` names controls left out of the check (reached
    or not). Returns the number of Tab stops walked."""
    what = what or ui.name(window)
    visited, faults = tab_round(window, what, first, keep_tab, max_steps)
    if not visited:
        _record(what, faults)
        return 0
    stops = [s for s in tab_stops(window) if ui.name(s) not in leave]
    reached = [v for v in visited if any(v == s for s in stops)]
    for stop in stops:
        if stop in visited:
            continue
        if ui.role(stop) == "radio button" and any(_same_radio_group(stop, v)
                                                   for v in visited):
            continue  # a radio group is one stop: its checked button takes the focus
        faults.append(f"Tab never reaches {_label(stop)}")
    if order and not faults:
        expected = [s for s in screen_order(stops, window) if s in reached]
        if expected:
            k = reached.index(expected[0])
            actual = reached[k:] + reached[:k]
            for i, (want, got) in enumerate(zip(expected, actual)):
                if want != got:
                    faults.append(
                        f"Tab order against the screen: after "
                        f"{_label(actual[i - 1]) if i else 'the start'} Tab goes to "
                        f"{_label(got)}, on the screen {_label(want)} comes next;\n    Tab: " +
                        " > ".join(repr(ui.name(n)) for n in actual) + "\n    screen: " +
                        " > ".join(repr(ui.name(n)) for n in expected))
                    break
    _summary.append(f"{what}: {len(visited)} Tab stops")
    print(f"accessibility: {what}: {len(visited)} Tab stops walked: " +
          " > ".join(repr(ui.name(v)) for v in visited), flush=True)
    _record(what, faults)
    return len(visited)


def tab_to(window, node, max_steps=60):
    """Presses Tab until `node` has the keyboard focus (a keyboard user's way there)."""
    for _ in range(max_steps):
        if _focused(window) == _stop(node, window):
            return node
        ui.key("Tab")
        ui.pump()
    ui.wait_for(lambda: _focused(window) == _stop(node, window), timeout=5,
                what=f"Tab to reach {_label(node)}")
    return node


def check(window, what=None, tabs=True, **kwargs):
    """Both checks of one window, page or tab."""
    names = {k: v for k, v in kwargs.items() if k in ("roles", "shared", "ignore", "include")}
    walk = {k: v for k, v in kwargs.items() if k in ("first", "keep_tab", "leave", "order")}
    check_names(window, what, **names)
    if tabs:
        walk_tabs(window, what, **walk)
