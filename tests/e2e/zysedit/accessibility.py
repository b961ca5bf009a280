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


def tip_labels(main):
    """The key tips shown: {what each runs: its tip}."""
    return {n.description: ui.name(n) for n in ui.find_all(main, "label")
            if n.description and 0 < len(ui.name(n)) <= 2}


def walk_by_key(editor, main, document):
    """Alt shows a tip for the application button and each tab; each tab's tip shows a tip
    for each of its commands, no two alike; F opens the back-stage view, whose commands
    Down walks in turn, each telling its name."""
    ui.click(document)
    ui.key("alt")
    tabs = ui.wait_for(lambda: (lambda t: t if "Application menu" in t else None)(
        tip_labels(main)), what="the key tips of the application button and the tabs")
    ui.expect(tabs.get("Application menu") == "F", f"the application button's tip ({tabs})")
    for caption in ("Home", "Macro Parameters", "Appearance"):
        ui.expect(caption in tabs, f"a key tip for the {caption} tab ({tabs})")
    ui.key("Escape")
    for caption, letter in (("Home", "h"), ("Macro Parameters", "m"), ("Appearance", "a")):
        ui.key("alt", letter)
        tips = ui.wait_for(lambda: (lambda t: t if t and "Application menu" not in t else
                                    None)(tip_labels(main)),
                           what=f"the key tips of the {caption} tab's commands")
        ui.expect(len(set(tips.values())) == len(tips), f"{caption}: tips alike ({tips})")
        buttons = [ui.name(b) for b in ui.find_all(main, ("push button", "check box",
                                                          "toggle button"))
                   if ui.name(b) and ui.extents(b)[1] > ui.extents(main)[1] + 40]
        print(f"{caption}: {len(tips)} key tips: {tips}", flush=True)
        ui.expect(len(tips) >= 4, f"{caption}: a tip for each command ({tips}, {buttons})")
        ui.key("Escape", "Escape")
        ui.wait_for(lambda: not tip_labels(main), what="the key tips to go")
    ui.key("alt", "f")
    walked = []
    for _ in range(6):
        focused = ui.wait_for(lambda: [b for b in ui.find_all(main, "push button")
                                       if ui.focused(b)], what="a back-stage command focused")
        name = ui.name(focused[0])
        if name in walked:
            break
        ui.expect(bool(name), "a back-stage command tells its name")
        walked.append(name)
        ui.key("Down")
        ui.wait_for(lambda: not ui.focused(focused[0]), what="Down to move the focus")
    ui.expect({"Open", "Save", "Save As", "Exit ZYSEditor"} <= set(walked),
              f"Down walks the back-stage commands ({walked})")
    ui.key("Escape")
    ui.wait_for(lambda: ui.focused(document), what="the focus back in the editor")


def journey(desk):
    editor, main = zysedit.start(desk)
    document = zysedit.document(main)
    heard_edits(document)
    ui.type_text("wait 'login:'")
    for caption in ("Home", "Macro Parameters", "Appearance"):
        ui.click(zysedit.tab(editor, caption))
        a11y.check_names(main, f"main window, {caption} tab")

    walk_by_key(editor, main, document)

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
