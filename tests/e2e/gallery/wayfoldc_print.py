"""Wayfoldc's printing without a printer queue: the print preview window, the print
dialog on the PDF printer, the file question of the preview's Print button and the
printer setup dialog."""
from harness import printing, ui

TRAY = True


def gallery(desk, shoot):
    utility, main = printing.open_utility_with_macro(desk, "sendln 'printed on paper'")
    ui.choose(utility, "File", "Print preview")
    preview = utility.window("Wayfold Macro Print Preview", role="dialog")
    ui.active(preview)
    ui.find(preview, "label", " Page 1 of 1")
    shoot("Wayfoldc print preview")
    ui.click(ui.find(preview, "push button", "Print"))
    question = utility.window("Print to PDF file", role="dialog")
    ui.active(question)
    shoot("Wayfoldc print preview: the PDF file's name")
    ui.key("Escape")
    ui.gone(utility, "dialog", "Print to PDF file")
    ui.click(ui.find(preview, "push button", "Close"))
    ui.gone(utility, "dialog", "Wayfold Macro Print Preview")
    ui.choose(utility, "File", "Print ...")
    dialog = utility.window("Print Macro", role="dialog")
    ui.active(dialog)
    shoot("Wayfoldc Print Macro on the PDF printer")
    ui.click(ui.find(dialog, "push button", "Options >>"))
    ui.find(dialog, "page tab", "Copies")
    shoot("Wayfoldc Print Macro with its options")
    ui.click(ui.find(dialog, "push button", "Cancel"))
    ui.gone(utility, "dialog", "Print Macro")
    ui.choose(utility, "File", "Printer setup ...")
    setup = utility.window(role="dialog")
    ui.active(setup)
    shoot("Wayfoldc printer setup")
    ui.key("Escape")
