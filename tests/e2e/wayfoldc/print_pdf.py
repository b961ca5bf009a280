"""Without a printer queue File > Print ... opens the print dialog on the PDF printer
with a file beside the connection file; the user types another name there and prints:
that file holds the macro and the header with the connection's path."""
import os

from harness import printing, ui

TRAY = True


def journey(desk):
    utility, main = printing.open_utility_with_macro(desk, "sendln 'printed from the tree'")
    ui.choose(utility, "File", "Print ...")
    dialog = utility.window("Print Macro", role="dialog")
    ui.active(dialog)
    output = ui.find(dialog, "text", "Output file:")
    ui.expect(ui.text(output) == desk.path("home", "servers.pdf"),
              f"the dialog offers a PDF beside the connection file, not {ui.text(output)!r}")
    target = desk.path("home", "printed macro.pdf")
    ui.click(output)
    ui.key("ctrl+a")
    ui.type_text(target)
    ui.wait_for(lambda: ui.text(output) == target, what="the typed file name")
    ui.click(ui.find(dialog, "push button", "Print"))
    ui.gone(utility, "dialog", "Print Macro")
    text = printing.wait_for_pdf(target, "printed from the tree")
    ui.expect("Macro: \\Servers" in text, "the header names the connection's path")
    ui.expect(not os.path.exists(desk.path("home", "servers.pdf")), "only the named file is written")
