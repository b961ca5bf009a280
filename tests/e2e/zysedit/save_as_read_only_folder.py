"""Save As into a folder that takes no file fails with the system's reason, and the
document keeps its own name: the title names it again, and Ctrl+S then writes it."""
import os

from harness import small_disk, ui, zysedit

OLD = b"sendln 'the old macro'\r\n"


def journey(desk):
    macro = desk.path("home", "login.zys")
    with open(macro, "wb") as f:
        f.write(OLD)
    locked = small_disk.mount(desk.path("home", "locked"))
    small_disk.read_only(locked)
    target = os.path.join(locked, "copy.zys")

    editor, main = zysedit.start(desk, macro)
    ui.wait_for(lambda: ui.name(main) == "login.zys - ZYSEditor", what="the macro's title")
    document = zysedit.document(main)
    ui.click(document)
    ui.key("ctrl+End")
    ui.type_text("sendln 'a new line'")
    ui.wait_for(lambda: ui.name(main) == "login.zys* - ZYSEditor",
                what='the title to show "*" for the change')

    ui.click(ui.find(main, "push button", "Application menu"))
    ui.click(ui.find(editor, "push button", "Save As"))
    dialog = editor.window("Save file as", role="dialog")
    ui.active(dialog)
    name = ui.find(dialog, "text", pred=lambda n: ui.has_state(n, "editable"))
    ui.click(name)
    ui.key("ctrl+a")
    ui.type_text(target)
    ui.wait_for(lambda: ui.text(name) == target, what="the typed file name")
    ui.key("Return")
    ui.gone(editor, "dialog", "Save file as")
    box = editor.window(role="alert")
    ui.find(box, "label", lambda t: t.startswith(f'Cannot write file "{target}".')
            and "Read-only file system" in t)
    ui.click(ui.find(box, "push button", "OK"))
    ui.gone(editor, "alert")
    ui.wait_for(lambda: ui.name(main) == "login.zys* - ZYSEditor",
                what="the title to name the document's own file again")

    ui.active(main)
    ui.key("ctrl+s")
    ui.wait_for(lambda: ui.name(main) == "login.zys - ZYSEditor", what="the saved title")
    ui.expect(not ui.find_all(editor, "alert"), "a message at the save of the own file")
    with open(macro, "rb") as f:
        saved = f.read()
    ui.expect(saved.startswith(OLD) and b"sendln 'a new line'" in saved,
              f"the macro holds {saved!r}")
    ui.expect(small_disk.files(locked) == [], f"files in the read-only folder: "
              f"{small_disk.files(locked)}")
