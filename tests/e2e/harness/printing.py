"""Printing on a desktop without a print system: the programs see no printer queue, so
the PDF printer is theirs; what they printed is read back from the PDF file."""

import os
import subprocess
import tempfile

from . import ui


def without_print_system():
    """Aims the programs started from now on (and the ones they start) at a print
    system that is not there, so that they find no printer queue on any machine."""
    os.environ["CUPS_SERVER"] = os.path.join(tempfile.gettempdir(), "no-print-system.sock")


def pdf_text(path):
    """The text of a PDF file (poppler's pdftotext)."""
    done = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True)
    ui.expect(done.returncode == 0, f"pdftotext could not read {path}: {done.stderr.strip()}")
    return done.stdout


def wait_for_pdf(path, text):
    """Waits until `path` is a PDF file whose text holds `text`; returns its text."""
    def written():
        if not os.path.isfile(path) or os.path.getsize(path) == 0:
            return None
        with open(path, "rb") as f:
            if f.read(5) != b"%PDF-":
                return None
        content = pdf_text(path)
        return content if text in content else None
    return ui.wait_for(written, what=f"{path} to be a PDF holding {text!r}")


def white_share(desk, node):
    """The share of nearly white pixels in a control's place on the screen: a page of
    the print preview is white on the preview's dark background."""
    x, y, w, h = ui.extents(node)
    shot = os.path.join(tempfile.gettempdir(), "preview-place.png")
    subprocess.run(["import", "-display", desk.display, "-window", "root", "-crop",
                    f"{w}x{h}+{x}+{y}", "+repage", shot], capture_output=True)
    done = subprocess.run(["convert", shot, "-colorspace", "Gray", "-threshold", "90%",
                           "-format", "%[fx:mean]", "info:"], capture_output=True, text=True)
    try:
        return float(done.stdout.strip())
    except ValueError:
        return 0.0


def placed(program, title):
    """The program's window of that title once the window manager made it the active one
    and the accessibility bridge reports its place on the screen (until then it gives
    places relative to the window, and a click would miss). A program may show a second
    top-level window of the same title for a while: the active one is the user's."""
    def look():
        for window in ui.windows(program):
            if ui.name(window) == title and ui.has_state(window, "active") \
                    and ui.extents(window)[:2] != (0, 0):
                return window
        return None
    return ui.wait_for(look, what=f"window {title!r} to be active and placed")


def start_editor_with_macro(desk, text):
    """Starts ZYSEdit without a printer queue, answers its first-start notice and types
    `text` into the new document; returns the program and its main window."""
    without_print_system()
    editor = desk.start("ZYSEdit")
    box = editor.window("Noname.ZYS - ZYSEditor", role="alert")
    ui.click(ui.find(box, "push button", "OK"))
    ui.gone(editor, "alert")
    main = placed(editor, "Noname.ZYS - ZYSEditor")
    document = ui.find(main, "text", pred=lambda n: ui.has_state(n, "editable"))
    ui.wait_for(lambda: ui.focused(document), what="the document to have the keyboard focus")
    ui.type_text(text)
    ui.wait_for(lambda: ui.text(document).startswith(text), what="the typed macro")
    ui.wait_for(lambda: ui.name(main) == "Noname.ZYS* - ZYSEditor",
                what='the title to show "*" for the typed macro')
    return editor, main


def open_utility_with_macro(desk, text):
    """Starts the launcher without a printer queue on a copy of the "servers.wfx"
    fixture, opens Wayfoldc from its menu, selects the connection "Servers" and types
    `text` as its macro; returns the utility and its main window."""
    import shutil
    from . import organizer
    without_print_system()
    wfx = desk.path("home", "servers.wfx")
    shutil.copy(desk.source("tests/fixtures/wfx/servers.wfx"), wfx)
    launcher = organizer.start_launcher(desk, "-open", wfx)
    organizer.tray_menu(launcher)
    ui.click(ui.popup_item(launcher, "Configure ..."))
    utility = desk.started("Wayfoldc")
    # The splash window comes first: wait for the main window by its title.
    main = placed(utility, "Wayfold Configuration - [servers.wfx]")
    ui.click(ui.find(main, "table cell", "Servers"))
    macro = ui.find(main, "text", pred=lambda n: ui.has_state(n, "editable")
                    and ui.text(n) == "ssh")
    ui.click(macro)
    ui.key("ctrl+a")
    ui.type_text(text)
    ui.wait_for(lambda: ui.text(macro) == text, what="the typed macro")
    return utility, main
