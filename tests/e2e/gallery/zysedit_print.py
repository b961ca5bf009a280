"""ZYSEdit's printing without a printer queue: the print preview in the main window, the
dialog that names the PDF file, and Print Setup."""
from harness import printing, ui


def gallery(desk, shoot):
    editor, main = printing.start_editor_with_macro(desk, "sendln 'printed on paper'")
    ui.click(ui.find(main, "push button", "Print Preview"))
    ui.find(main, "label", " Page 1 of 1")
    ui.click(ui.find(main, "check box", "Whole Page"))
    shoot("ZYSEdit print preview", main)
    ui.click(ui.find(main, "push button", "Quick Print"))
    dialog = editor.window("Print to PDF file", role="dialog")
    ui.active(dialog)
    shoot("ZYSEdit Quick Print: the PDF file's name")
    ui.key("Escape")
    ui.gone(editor, "dialog", "Print to PDF file")
    ui.click(ui.find(main, "push button", "Print Setup"))
    setup = editor.window(role="dialog")
    ui.active(setup)
    shoot("ZYSEdit Print Setup")
    ui.key("Escape")
