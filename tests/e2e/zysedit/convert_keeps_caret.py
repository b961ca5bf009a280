"""Defect: converting the document to another encoding moved the caret to line 1, column
1. Each conversion from the status bar's encoding menu keeps the caret where it was."""
from harness import ui, zysedit


def caret_text(main):
    bar = ui.find(main, "status bar")
    return [ui.name(n) for n in ui.find_all(bar, "label") if ui.name(n).startswith("Ln. ")]


def journey(desk):
    editor, main = zysedit.start(desk)
    document = zysedit.document(main)
    for line in ("; first", "wait 'login:'", "sendln 'user'", "; last"):
        ui.type_text(line)
        ui.key("Return")
    # The caret to line 3, column 5.
    ui.key("ctrl+Home", "Down", "Down", "Right", "Right", "Right", "Right")
    ui.wait_for(lambda: caret_text(main) == ["Ln. 3   Col. 5"], what="the caret at 3, 5")
    for encoding in ("UTF-7", "UCS-2 Big Endian", "UCS-2 Little Endian", "UTF-8", "ANSI"):
        bar = ui.find(main, "status bar")
        item = ui.find(bar, "push button", lambda n: n in ("ANSI", "UTF-7", "UTF-8",
                                                           "UCS-2 Big Endian",
                                                           "UCS-2 Little Endian"))
        ui.click(item)
        ui.click(ui.popup_item(editor, "Convert to " + encoding))
        ui.wait_for(lambda: ui.name(item) == encoding, what=f"the document in {encoding}")
        ui.active(main)
        ui.wait_for(lambda: caret_text(main) in (["Ln. 3   Col. 5"], []),
                    what="the caret panel")
        # The panel follows the editor's focus: back in the editor, the caret is unmoved.
        ui.key("shift+Right", "shift+Left")
        ui.wait_for(lambda: caret_text(main) == ["Ln. 3   Col. 5"],
                    what=f"the caret still at 3, 5 after converting to {encoding} "
                         f"(panel shows {caret_text(main)})")
