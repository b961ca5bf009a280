"""Without a printer queue Quick Print goes to the PDF printer: it asks for the file's
name, and the file the user typed holds the macro's text."""
import os

from harness import printing, ui


MACRO = "sendln 'printed by the journey'"


def journey(desk):
    editor, main = printing.start_editor_with_macro(desk, MACRO)
    quick_print = ui.find(main, "push button", "Quick Print")
    ui.wait_for(lambda: ui.enabled(quick_print), what="Quick Print to be enabled")
    ui.click(quick_print)
    dialog = editor.window("Print to PDF file", role="dialog")
    ui.active(dialog)
    name = ui.find(dialog, "text", pred=lambda n: ui.has_state(n, "editable")
                   and ui.focused(n))
    target = desk.path("home", "macro print.pdf")
    ui.key("ctrl+a")
    ui.type_text(target)
    ui.wait_for(lambda: ui.text(name) == target, what="the typed file name")
    ui.key("Return")
    ui.gone(editor, "dialog", "Print to PDF file")
    text = printing.wait_for_pdf(target, "printed by the journey")
    ui.expect("File:" in text, "the page's footer names the file")
    ui.expect(not os.path.exists(desk.path("home", "Noname.pdf")), "only the named file is written")
