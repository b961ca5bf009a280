"""Another program rewrites the open macro; the user types and presses Ctrl+S. The editor
asks before it overwrites the other version: No keeps the other program's lines on disk
and the typed text in the window, unsaved; Yes, at the next Ctrl+S, writes the user's."""
import os

from harness import ui, zysedit

OLD = b"sendln 'the old macro'\r\n"
THEIRS = b"sendln 'the other program'\r\nsendln 'its second line'\r\n"


def answer(editor, caption):
    box = editor.window(role="alert")
    ui.find(box, "label", lambda t: "was changed by another program since it was opened"
            in t and "login.zys" in t)
    ui.click(ui.find(box, "push button", caption))
    ui.gone(editor, "alert")


def journey(desk):
    macro = desk.path("home", "login.zys")
    with open(macro, "wb") as f:
        f.write(OLD)
    editor, main = zysedit.start(desk, macro)
    ui.wait_for(lambda: ui.name(main) == "login.zys - ZYSEditor", what="the macro's title")

    with open(macro, "wb") as f:  # the other program rewrites the file in place
        f.write(THEIRS)

    document = zysedit.document(main)
    ui.click(document)
    ui.key("ctrl+End")
    ui.type_text("sendln 'mine'")
    ui.wait_for(lambda: ui.name(main) == "login.zys* - ZYSEditor",
                what='the title to show "*" for the change')

    ui.key("ctrl+s")
    answer(editor, "No")
    ui.wait_for(lambda: ui.name(main) == "login.zys* - ZYSEditor",
                what='the title to keep its "*"')
    with open(macro, "rb") as f:
        ui.expect(f.read() == THEIRS, "the other program's version was overwritten")
    ui.expect("sendln 'mine'" in ui.text(document), "the typed line left the window")

    ui.active(main)
    ui.key("ctrl+s")
    answer(editor, "Yes")
    ui.wait_for(lambda: ui.name(main) == "login.zys - ZYSEditor", what="the saved title")
    with open(macro, "rb") as f:
        saved = f.read()
    ui.expect(saved.startswith(OLD) and b"sendln 'mine'" in saved, f"the file holds {saved!r}")
    ui.expect(os.listdir(desk.path("home")).count("login.zys") == 1, "a second file")
