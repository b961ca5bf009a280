"""File > Export macro ... needs a macro to export: it is off for a node whose macro is
empty or only blanks (as Print preview and Print are) and on once the macro has text."""
from harness import ui, wayfoldc

TRAY = True


def journey(desk):
    _, utility = wayfoldc.start(desk)
    wayfoldc.build_with_mouse(utility, ["Empty"])
    wayfoldc.pages_show(utility)
    wayfoldc.menu_items_are(utility, "File", ("Export macro ...", "Print preview"), False,
                            "with an empty macro")

    editor = wayfoldc.macro_editor(utility)
    ui.click(editor)
    ui.wait_for(lambda: ui.focused(editor), what="the macro editor focused")
    ui.type_text("   ")
    ui.key("Return")
    ui.type_text("  ")
    wayfoldc.menu_items_are(utility, "File", ("Export macro ...", "Print preview"), False,
                            "with a macro of blanks")

    # The menu bar keeps the keyboard after Escape closed its menu: back to the editor.
    ui.key("Escape")
    ui.click(editor)
    ui.wait_for(lambda: ui.focused(editor), what="the macro editor focused again")
    ui.key("ctrl+End")
    ui.type_text("send 'x'")
    ui.wait_for(lambda: "send" in ui.text(editor), what="the macro's text")
    wayfoldc.menu_items_are(utility, "File", ("Export macro ...",), True, "with a macro of text")
