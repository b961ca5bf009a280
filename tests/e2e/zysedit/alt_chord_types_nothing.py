"""Alt with a letter that no command takes (Alt+E, Alt+Q, Alt+W) types nothing into the
macro; the letters typed around them stay where they were typed."""
from harness import ui, zysedit


def journey(desk):
    editor, main = zysedit.start(desk)
    document = zysedit.document(main)
    ui.click(document)
    ui.wait_for(lambda: ui.focused(document), what="the editor to have the focus")
    ui.type_text("ab")
    ui.wait_for(lambda: ui.text(document) == "ab", what="the typed letters")
    ui.key("alt+e", "alt+q", "alt+w")
    ui.type_text("c")
    ui.wait_for(lambda: ui.text(document).endswith("c"), what="the letter after the chords")
    ui.expect(ui.text(document) == "abc", f"the chords typed nothing ({ui.text(document)!r})")
