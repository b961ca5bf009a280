"""A screen-reader and keyboard user goes through the macro editor: the main window with
each ribbon tab, every page of the settings dialog, the search and replace dialogs.
Every control tells its own name and the role of what it draws (the Macro Parameters
modes are radio buttons), and Tab reaches every control of a dialog in the order they
stand on the screen. A screen reader hears what is typed into the editor where it is
typed, reads its text, caret and selection in characters (a character of two bytes
counted once), and hears what is removed."""
from harness import accessibility as a11y
from harness import ui, zysedit

SETTINGS_PAGES = ["General", "Editor", "Highlighter", "Macro Parameters", "Template", "Zentyr"]
MODES = ("Load from ZYS File (file specific)", "Load from Windows Registry (common)",
         "Do Not Load")


def dialog_closed(editor):
    ui.wait_for(lambda: not [w for w in ui.windows(editor) if ui.role(w) == "dialog"],
                what="the dialog closed")


TYPED = "wait 'l\u00f6gin:'"


def heard_edits(document):
    """Types into the editor and checks what a screen reader hears and reads of it."""
    heard = []

    def hear(event):
        heard.append((event.type, event.detail1, event.any_data))

    ui.pyatspi.Registry.registerEventListener(
        hear, "object:text-changed:insert", "object:text-changed:delete",
        "object:text-caret-moved")
    ui.click(document)
    ui.type_text(TYPED)

    def inserted():
        return "".join(str(text) for kind, _, text in heard
                       if kind.startswith("object:text-changed:insert"))
    try:
        ui.wait_for(lambda: inserted() == TYPED, what="the typed text heard as inserted")
    except ui.JourneyFailed as failure:
        # What was heard and typed in the end tells a lost key from a silent editor.
        raise ui.JourneyFailed(f"{failure}: heard {inserted()!r}, the editor holds "
                               f"{ui.text(document)!r}") from None
    offsets = [at for kind, at, _ in heard if kind.startswith("object:text-changed:insert")]
    ui.expect(offsets == list(range(len(TYPED))),
              f"each key heard where it was typed (offsets {offsets})")
    ui.wait_for(lambda: ui.text(document) == TYPED, what="the typed text read back")
    reader = document.queryText()
    ui.expect(reader.characterCount == len(TYPED),
              f"the text counted in characters ({reader.characterCount})")
    ui.wait_for(lambda: ("object:text-caret-moved", len(TYPED)) in
                [(kind, at) for kind, at, _ in heard], what="the caret heard at the end")
    ui.expect(reader.caretOffset == len(TYPED), f"the caret read at {reader.caretOffset}")

    ui.key("shift+Home")
    ui.wait_for(lambda: document.queryText().getNSelections() == 1, what="a selection")
    selection = tuple(document.queryText().getSelection(0))
    ui.expect(selection == (0, len(TYPED)), f"the selected line read as {selection}")
    ui.key("BackSpace")
    ui.wait_for(lambda: [at for kind, at, text in heard
                         if kind.startswith("object:text-changed:delete") and text == TYPED],
                what="the removed line heard")
    ui.wait_for(lambda: ui.text(document) == "", what="the emptied editor read back")
    ui.pyatspi.Registry.deregisterEventListener(
        hear, "object:text-changed:insert", "object:text-changed:delete",
        "object:text-caret-moved")


def journey(desk):
    editor, main = zysedit.start(desk)
    document = zysedit.document(main)
    heard_edits(document)
    ui.type_text("wait 'login:'")
    for caption in ("Home", "Macro Parameters", "Appearance"):
        ui.click(zysedit.tab(editor, caption))
        a11y.check_names(main, f"main window, {caption} tab")

    ui.click(zysedit.tab(editor, "Home"))
    ui.click(document)
    ui.key("alt+i")
    dialog = editor.window("ZYSEditor Settings", role="dialog")
    ui.active(dialog)
    pages = ui.find(dialog, "tree")
    for page in SETTINGS_PAGES:
        ui.click(ui.find(pages, ("table cell", "tree item", "list item"), page))
        ui.wait_for(lambda: ui.focused(pages), what="the page tree to have the focus")
        roles = {mode: "radio button" for mode in MODES} if page == "Macro Parameters" else None
        a11y.check(dialog, f"settings, {page}", roles=roles)
    ui.click(ui.find(dialog, "push button", "Cancel"))
    dialog_closed(editor)

    for keys, title in (("ctrl+f", "Search Text"), ("ctrl+r", "Replace text")):
        ui.click(document)
        ui.key(keys)
        found = editor.window(title, role="dialog")
        ui.active(found)
        a11y.check(found, title)
        ui.click(ui.find(found, "push button", "Cancel"))
        dialog_closed(editor)

    a11y.finish()
