"""File dialogs start where the user's files are, not in the folder the desktop started
the utility in ("/"): in the home folder while the tree has no file, then in the current
file's folder (Open, Save as, Import connection and Export connection alike)."""
import os
import shutil

from harness import ui, wayfoldc

TRAY = True


def shows_folder(dialog, folder):
    """The dialog's "Look in" box names the folder."""
    return any(ui.text(box).rstrip("/") == folder.rstrip("/")
               for box in ui.find_all(dialog, "combo box"))


def open_and_check(utility, menu_caption, title, folder):
    wayfoldc.choose(utility, "File", menu_caption)
    dialog = wayfoldc.file_dialog(utility, title)
    ui.wait_for(lambda: shows_folder(dialog, folder), what=f"{title!r} in {folder}")
    return dialog


def journey(desk):
    work = desk.path("home", "work")
    os.makedirs(work, exist_ok=True)
    sites = os.path.join(work, "sites.wfx")
    shutil.copy(desk.source("tests/fixtures/wfx/servers.wfx"), sites)
    _, utility = wayfoldc.start(desk)

    open_and_check(utility, "Open ...", "Open Wayfold file", desk.home)
    wayfoldc.choose_in_dialog(utility, "Open Wayfold file", sites)
    wayfoldc.title_is(utility, "sites.wfx")

    for caption, title in (("Open ...", "Open Wayfold file"),
                           ("Save as ...", "Save Wayfold file as"),
                           ("Import connection ...", "Import connections from file")):
        open_and_check(utility, caption, title, work)
        ui.key("Escape")
        ui.gone(utility, "dialog", title)

    # Export offers the selected connection: a node is selected first.
    ui.click(wayfoldc.node(utility, "Servers"))
    wayfoldc.pages_show(utility)
    open_and_check(utility, "Export connection ...", "Export selected connections to file",
                   work)
    ui.key("Escape")
    ui.gone(utility, "dialog", "Export selected connections to file")
