"""The macro lies on a disk that is full. Saving it shows the error box with the cause,
the title keeps its "*" and the file keeps its old text; printing it to a PDF file on the
same disk says the disk is full and leaves no PDF, whole or partial."""
import os

from harness import printing, small_disk, ui, zysedit

OLD = b"sendln 'the old macro'\r\n"


def journey(desk):
    disk = small_disk.mount(desk.path("home", "full"))
    macro = os.path.join(disk, "login.zys")
    with open(macro, "wb") as f:
        f.write(OLD)
    printing.without_print_system()
    editor, main = zysedit.start(desk, macro)
    ui.wait_for(lambda: ui.name(main) == "login.zys - ZYSEditor", what="the macro's title")
    document = zysedit.document(main)
    ui.click(document)
    ui.key("ctrl+End")
    ui.type_text("sendln 'a new line'")
    ui.wait_for(lambda: ui.name(main) == "login.zys* - ZYSEditor",
                what='the title to show "*" for the change')

    small_disk.fill(disk)
    ui.key("ctrl+s")
    box = editor.window(role="alert")
    ui.find(box, "label", lambda t: t.startswith(f'Cannot write file "{macro}".')
            and "No space left on device" in t)
    ui.click(ui.find(box, "push button", "OK"))
    ui.gone(editor, "alert")
    ui.wait_for(lambda: ui.name(main) == "login.zys* - ZYSEditor",
                what='the title to keep its "*"')
    with open(macro, "rb") as f:
        ui.expect(f.read() == OLD, "the macro file was changed by the failed save")

    # Quick Print to a PDF file on the full disk.
    quick_print = ui.find(main, "push button", "Quick Print")
    ui.wait_for(lambda: ui.enabled(quick_print), what="Quick Print to be enabled")
    ui.click(quick_print)
    dialog = editor.window("Print to PDF file", role="dialog")
    ui.active(dialog)
    name = ui.find(dialog, "text", pred=lambda n: ui.has_state(n, "editable") and ui.focused(n))
    target = os.path.join(disk, "login.pdf")
    ui.key("ctrl+a")
    ui.type_text(target)
    ui.wait_for(lambda: ui.text(name) == target, what="the typed file name")
    ui.key("Return")
    ui.gone(editor, "dialog", "Print to PDF file")
    box = editor.window(role="alert")
    ui.find(box, "label", lambda t: t == f'The PDF file "{target}" could not be written: '
            "No space left on device.")
    ui.click(ui.find(box, "push button", "OK"))
    ui.gone(editor, "alert")
    ui.expect(small_disk.files(disk) == ["login.zys"],
              f"the failed print left files behind: {small_disk.files(disk)}")
