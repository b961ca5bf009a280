"""The configuration utility's main window as its journeys use it: starting it beside the
launcher, the tree and its nodes, naming new nodes, the node pages and the file dialogs."""

import os
import re

from . import organizer, ui

TITLE = re.compile(r"^Wayfold Configuration - \[")
NAME_EDITOR = "Node name"
PAGE_CAPTIONS = ("Node not selected", "Root node has no data", "Separator line has no data",
                 "Multiple nodes selected")


def start(desk):
    """The launcher in the tray, then the utility from its menu; returns both."""
    launcher = organizer.start_launcher(desk)
    utility = open_again(desk, launcher)
    return launcher, utility


def open_again(desk, launcher):
    utility = organizer.open_configuration(desk, launcher)
    main(utility)
    ui.wait_for(lambda: ui.focused(tree(utility)) or
                ui.find_all(main(utility), "text", NAME_EDITOR, pred=ui.focused),
                what="the tree (or a name editor in it) to have the keyboard focus")
    return utility


def main(utility, title=TITLE):
    return utility.window(title, role="frame")


def title_is(utility, file_name):
    """Waits for the title "Wayfold Configuration - [<file_name>]"."""
    return ui.wait_for(lambda: ui.find_all(utility.app, "frame",
                                           f"Wayfold Configuration - [{file_name}]"),
                       what=f"the title to name {file_name}")


def tree(utility):
    return ui.find(main(utility), "tree")


def node(utility, name):
    return ui.find(tree(utility), "table cell", name)


def nodes(utility):
    """The names of the tree's showing rows, top to bottom."""
    cells = ui.find_all(tree(utility), "table cell")
    return [ui.name(c) for c in sorted(cells, key=lambda c: ui.extents(c)[1])]


def focused_node(utility, name):
    """Waits until `name` is the focused and selected row."""
    return ui.wait_for(
        lambda: any(ui.focused(c) and ui.selected(c) for c in
                    ui.find_all(tree(utility), "table cell", name)),
        what=f"node {name!r} to be focused and selected")


def name_editor(utility):
    """The in-place name editor of the tree, once it has the keyboard focus."""
    return ui.find(main(utility), "text", NAME_EDITOR, pred=ui.focused)


def name_new_node(utility, name):
    """A node was just added with its name editor open: types the name over the new
    node's default name and presses Return."""
    ui.find(tree(utility), "table cell", re.compile(r"^Unnamed connection"))
    editor = name_editor(utility)
    ui.wait_for(lambda: ui.text(editor).startswith("Unnamed connection"),
                what="the name editor to hold the new node's name")
    ui.type_text(name)
    ui.key("Return")
    return node(utility, name)


def build_with_mouse(utility, names):
    """Top-level nodes `names`, made with the mouse: the top node clicked, then the
    toolbar's Add child for the first and Add sibling for each further one."""
    ui.click(node(utility, nodes(utility)[0]))
    for k, name in enumerate(names):
        button_node = button(utility, "Add child" if k == 0 else "Add sibling")
        ui.wait_for(lambda: ui.enabled(button_node), what="the toolbar's add command enabled")
        ui.click(button_node)
        name_new_node(utility, name)
        focused_node(utility, name)


def rename(utility, old, new):
    """F2 on the focused node `old`, the new name typed over it, Return."""
    focused_node(utility, old)
    ui.key("F2")
    ui.type_text(new)
    ui.key("Return")
    return node(utility, new)


def button(utility, caption):
    return ui.find(main(utility), "push button", caption)


def menu_bar_item(utility, caption):
    """A top-level entry of the main window's menu bar."""
    return ui.find(main(utility), ("menu", "menu item"), caption,
                   pred=lambda n: ui.role(n.parent) == "menu bar")


def menu_item(utility, menu, caption):
    """Opens a main menu with the mouse and returns its item (the menu stays open)."""
    ui.click(menu_bar_item(utility, menu))
    return ui.popup_item(utility, caption)


def menu_items_are(utility, menu, captions, on, case):
    """Opens a main menu, waits until each item in `captions` is enabled (`on`) or
    disabled, and closes the menu again; `case` names the situation for a failure."""
    ui.click(menu_bar_item(utility, menu))
    for caption in captions:
        item = ui.popup_item(utility, caption)
        ui.wait_for(lambda: ui.enabled(item) == on,
                    what=f"{menu} > {caption} {'enabled' if on else 'disabled'} {case}")
    ui.key("Escape")
    ui.gone(utility, "popup menu")


def choose(utility, menu, caption):
    ui.click(menu_item(utility, menu, caption))


def pages_show(utility):
    """Waits until the node pages show (no selection caption instead of them)."""
    window = main(utility)
    ui.wait_for(lambda: not any(ui.find_all(window, "label", c) for c in PAGE_CAPTIONS),
                what="the node pages instead of a selection caption")
    return ui.find(window, "page tab", "Macro")


def macro_editor(utility):
    return ui.find(main(utility), "text", pred=lambda n: ui.has_state(n, "editable") and
                   ui.extents(n)[2] > 100)


def answer(utility, button_caption, text=None):
    """Answers the message box that shows (its text containing `text`)."""
    box = utility.window(role="alert")
    if text is not None:
        ui.find(box, "label", lambda t: text in t)
    ui.click(ui.find(box, "push button", button_caption))
    # The answer may end the program (a close question): the box is watched itself, since
    # a program that is ending leaves the bus before its process ends and cannot be
    # looked up again.
    ui.wait_for(lambda: not utility.running() or not ui.alive(box) or not ui.showing(box),
                what="the message box to close")


def file_dialog(utility, title):
    return utility.window(title, role="dialog")


def choose_in_dialog(utility, title, path):
    """Types a full path into a file dialog's name field and accepts it."""
    dialog = file_dialog(utility, title)
    field = ui.find(dialog, "text", pred=lambda n: ui.has_state(n, "editable") and
                    ui.focused(n))
    ui.key("ctrl+a")
    ui.type_text(path)
    ui.wait_for(lambda: ui.text(field) == path, what="the file name in the dialog")
    ui.key("Return")
    ui.gone(utility, "dialog", title)


def write_file(desk, relative, data):
    path = desk.path(relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return path
