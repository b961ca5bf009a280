"""A keyboard user reaches the commands only the ribbon and the application button offer:
Alt shows the key tips of the application button ("F") and of the tabs; F opens the
back-stage view with the focus on its commands, where Down and Enter open Save As; a
tab's tip shows the tips of its commands, which run Word Wrap on the Appearance tab and
Print Preview on the Home tab. F10 shows the tips as Alt does, and Alt+F opens the
back-stage view at once; in the Office 2007 style it opens the application menu, where
Down and Enter open Save As. No key of the way types into the macro."""
import re

from harness import printing, ui

TEXT = "sendln 'kept as typed'"
SAVE_AS = re.compile(r"^Save As(\.\.\.)?$")


def tip(main, description):
    """The key tip shown for a control, found by what it runs."""
    return ui.find(main, "label", pred=lambda n: n.description == description)


def type_tip(main, description):
    ui.key(*[c.lower() for c in ui.name(tip(main, description))])


def no_tips(main):
    ui.wait_for(lambda: not ui.find_all(main, "label", pred=lambda n: n.description in
                                        ("Application menu", "Home", "Appearance")),
                what="the key tips to go")


def back_to_editor(editor, main, document):
    ui.wait_for(lambda: ui.focused(document), what="the focus back in the editor")
    ui.expect(ui.text(document) == TEXT, f"the macro unchanged ({ui.text(document)!r})")


def save_as_from_backstage(editor, main):
    """The focus is on a back-stage command: Down to Save As, Enter opens its dialog."""
    save_as = ui.find(main, "push button", SAVE_AS)
    ui.wait_for(lambda: [b for b in ui.find_all(main, "push button") if ui.focused(b)],
                what="a back-stage command to have the focus")
    for _ in range(6):
        if ui.focused(save_as):
            break
        focused = [b for b in ui.find_all(main, "push button") if ui.focused(b)]
        ui.key("Down")
        ui.wait_for(lambda: not ui.focused(focused[0]), what="the focus to move down")
    ui.expect(ui.focused(save_as), "Down reaches Save As...")
    ui.key("Return")
    dialog = editor.window("Save file as", role="dialog")
    ui.active(dialog)
    ui.key("Escape")
    ui.wait_for(lambda: not [w for w in ui.windows(editor) if ui.role(w) == "dialog"],
                what="the Save As dialog to close")


def journey(desk):
    editor, main = printing.start_editor_with_macro(desk, TEXT)
    document = ui.find(main, "text", pred=lambda n: ui.has_state(n, "editable"))

    # Alt alone: the application button's and the tabs' tips.
    ui.key("alt")
    ui.expect(ui.name(tip(main, "Application menu")) == "F", "the application button's tip F")
    for caption, letter in (("Home", "H"), ("Macro Parameters", "M"), ("Appearance", "A")):
        ui.expect(ui.name(tip(main, caption)) == letter, f"the {caption} tab's tip {letter}")
    ui.key("f")
    no_tips(main)
    save_as_from_backstage(editor, main)
    ui.key("Escape")  # leaves the back-stage view
    ui.gone(main, "push button", SAVE_AS)
    back_to_editor(editor, main, document)

    # Alt+F opens the back-stage view at once.
    ui.key("alt+f")
    save_as_from_backstage(editor, main)
    ui.key("Escape")
    ui.gone(main, "push button", SAVE_AS)
    back_to_editor(editor, main, document)

    # F10, the Appearance tab's tip, then Word Wrap's.
    ui.key("F10")
    tip(main, "Appearance")
    ui.key("a")
    wrap = ui.find(main, ("check box", "toggle button", "push button"), "Word Wrap")
    wrapped = ui.checked(wrap)
    type_tip(main, "Word Wrap")
    ui.wait_for(lambda: ui.checked(wrap) != wrapped, what="Word Wrap turned by its key tip")
    back_to_editor(editor, main, document)

    # In the Office 2007 style F opens the application menu, its first item active:
    # Down walks to Save As..., Enter opens it.
    ui.key("alt", "a")
    type_tip(main, "Office 2007 Style")
    back_to_editor(editor, main, document)
    ui.key("alt", "f")
    menu = ui.wait_for(lambda: [p for p in ui.open_popups(editor) if ui.role(p) ==
                                "popup menu"], what="the application menu")[0]
    ui.find(menu, "menu item", "Save As...")
    items = ui.find_all(menu, "menu item")
    target = [ui.name(n) for n in items].index("Save As...")

    def active():
        return next((i for i, n in enumerate(items) if ui.selected(n) or ui.focused(n)), None)
    ui.wait_for(lambda: active() == 0, what="the menu's first item active")
    for _ in range(target):
        before = active()
        ui.key("Down")
        ui.wait_for(lambda: active() not in (None, before), what="Down to move in the menu")
    ui.expect(active() == target, f"Down reaches Save As... (item {active()})")
    ui.key("Return")
    dialog = editor.window("Save file as", role="dialog")
    ui.active(dialog)
    ui.key("Escape")
    ui.wait_for(lambda: not [w for w in ui.windows(editor) if ui.role(w) == "dialog"],
                what="the Save As dialog to close")
    back_to_editor(editor, main, document)

    # Alt then H, then Print Preview's tip.
    ui.key("alt")
    tip(main, "Home")
    ui.key("h")
    type_tip(main, "Print Preview")
    ui.find(main, "page tab", "Print Preview")
    ui.find(main, "label", " Page 1 of 1")
    # The preview's own tab has tips too: Close Print Preview brings the editor back.
    ui.key("alt")
    tip(main, "Print Preview")
    ui.key("p")
    type_tip(main, "Close Print Preview")
    # Hidden tabs stay in the accessible tree; the document's commands come back.
    ui.find(main, "push button", "Find")
    back_to_editor(editor, main, document)
