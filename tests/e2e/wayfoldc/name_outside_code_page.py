"""A name the connection file cannot hold is refused with a word, not turned into "?":
F2, "Сервер-1", Enter says which characters cannot be stored and keeps the old name. A
macro with such characters is refused likewise when applied, and stays in the editor."""
from harness import ui, wayfoldc

TRAY = True
REFUSED = " cannot contain the characters 'С', 'е', 'р', 'в'."


def refused(utility, subject):
    box = utility.window(role="alert")
    ui.find(box, "label", lambda t: t.startswith(subject + REFUSED) and
            "Only characters of the code page Windows-1252 can be stored." in t)
    wayfoldc.answer(utility, "OK")


def journey(desk):
    _, utility = wayfoldc.start(desk)
    wayfoldc.build_with_mouse(utility, ["Alpha"])

    wayfoldc.focused_node(utility, "Alpha")
    ui.key("F2")
    ui.type_text("Сервер-1")
    ui.key("Return")
    refused(utility, "Connection name")
    wayfoldc.node(utility, "Alpha")
    ui.expect(wayfoldc.nodes(utility)[1:] == ["Alpha"],
              f"the tree shows {wayfoldc.nodes(utility)}")

    # The macro: typed, applied with F12, refused; the text stays as typed.
    wayfoldc.pages_show(utility)
    editor = wayfoldc.macro_editor(utility)
    ui.click(editor)
    ui.type_text("sendln 'Сервер'")
    ui.wait_for(lambda: "Сервер" in ui.text(editor), what="the typed macro")
    apply = wayfoldc.button(utility, "Apply")
    ui.wait_for(lambda: ui.enabled(apply), what="Apply enabled for the typed macro")
    ui.key("F12")
    refused(utility, "Macro")
    ui.expect("sendln 'Сервер'" in ui.text(editor), f"the editor holds {ui.text(editor)!r}")
    # The edits are still pending: Apply stays offered.
    ui.wait_for(lambda: ui.enabled(apply), what="Apply still enabled after the refusal")
