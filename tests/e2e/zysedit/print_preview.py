"""Without a printer queue the user opens Print Preview from the Home tab: the ribbon
shows only its "Print Preview" tab, the page of the macro is drawn in the editor's place
and the status bar counts the pages; Close Print Preview brings the editor back."""
from harness import printing, ui


def journey(desk):
    editor, main = printing.start_editor_with_macro(desk, "sendln 'seen in the preview'")
    preview_button = ui.find(main, "push button", "Print Preview")
    ui.wait_for(lambda: ui.enabled(preview_button), what="Print Preview to be enabled")
    ui.click(preview_button)
    ui.find(main, "page tab", "Print Preview")
    # Hidden tabs stay in the accessible tree; the document's commands leave the screen.
    ui.gone(main, "push button", "Find")
    ui.find(main, "label", " Page 1 of 1")
    view = ui.find(main, "filler", "Print preview")
    ui.wait_for(lambda: printing.white_share(desk, view) > 0.1,
                what="a white page drawn in the preview")
    ui.click(ui.find(main, "push button", "Close Print Preview"))
    ui.find(main, "push button", "Find")
    document = ui.find(main, "text", pred=lambda n: ui.has_state(n, "editable"))
    ui.expect(ui.text(document).startswith("sendln 'seen in the preview'"),
              "the document is shown again after the preview")
