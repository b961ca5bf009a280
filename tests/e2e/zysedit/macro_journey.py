"""A macro from start to run: the user types, completes a word, inserts a template, finds
and replaces, saves the macro in each of the five encodings and opens it again, and runs it
with parameters into the stand-in interpreter."""
import os

from harness import ui, zysedit

# ANSI last: it keeps only US-ASCII. UTF-7 writes no signature and opens again as ANSI.
ENCODINGS = ["UTF-8", "UCS-2 Big Endian", "UCS-2 Little Endian", "UTF-7", "ANSI"]


def encoding_item(main):
    """The status bar's encoding item; its caption names the document's encoding."""
    bar = ui.find(main, "status bar")
    return ui.find(bar, "push button", lambda n: n in ENCODINGS or n == "Unknown")


def convert(editor, main, encoding):
    if ui.name(encoding_item(main)) == encoding:
        return  # the menu offers only the other encodings
    ui.click(encoding_item(main))
    ui.click(ui.popup_item(editor, "Convert to " + encoding))
    ui.wait_for(lambda: ui.name(encoding_item(main)) == encoding,
                what=f"the encoding item to show {encoding}")


def save_as(editor, path, ask):
    """Ctrl+S on an unnamed document (or Save As...) asks for the name."""
    if ask:
        ui.key("ctrl+s")
    dialog = editor.window("Save file as", role="dialog")
    ui.active(dialog)
    name = ui.find(dialog, "text", pred=lambda n: ui.has_state(n, "editable"))
    ui.click(name)
    ui.key("ctrl+a")
    ui.type_text(path)
    ui.key("Return")
    ui.gone(editor, "dialog", "Save file as")


def journey(desk):
    # The 2007 look opens the application menu (with the templates) from its button.
    editor, main = zysedit.start(desk, settings={"OfficeStyle": 1})
    document = zysedit.document(main)
    ui.wait_for(lambda: ui.focused(document), what="the document to have the keyboard focus")

    # Type, then complete "bee" to "beep" from the completion list.
    ui.type_text("; journey")
    ui.key("Return")
    ui.type_text("bee")
    ui.key("ctrl+space")
    ui.wait_for(lambda: ui.open_popups(editor) or ui.find_all(editor.app, "list"),
                what="the completion list")
    ui.key("Return")
    ui.wait_for(lambda: "beep" in ui.text(document), what="the completed word")
    ui.key("Return")

    # Insert the "Telnet login" template from the application menu.
    ui.click(ui.find(main, "push button", "Application menu"))
    # The item's text opens the template file; its arrow opens the templates, which the
    # keyboard reaches too.
    item = ui.popup_item(editor, "Open Template")
    ui.move_to(*ui.center(item))
    ui.key("Right")
    ui.click(ui.popup_item(editor, "Telnet login"))
    ui.wait_for(lambda: "wait 'login:'" in ui.text(document), what="the template's lines")

    # Replace every "sendln" with "send" (confirming all at once).
    ui.key("ctrl+r")
    dialog = editor.window("Replace text", role="dialog")
    ui.active(dialog)
    combos = ui.find_all(dialog, "text", pred=lambda n: ui.has_state(n, "editable"))
    ui.click(combos[0])
    ui.type_text("sendln")
    ui.click(combos[1])
    ui.type_text("send")
    ui.click(ui.find(dialog, "push button", "OK"))
    confirm = editor.window("Confirm replace", role="dialog")
    ui.click(ui.find(confirm, "push button", "Yes to all"))
    ui.wait_for(lambda: "sendln" not in ui.text(document) and "send '" in ui.text(document),
                what="every sendln replaced")
    text = ui.text(document)

    # Save in each encoding and open the file again: the text comes back, and the
    # encoding is the one detected from the file.
    for number, encoding in enumerate(ENCODINGS):
        path = desk.path("home", f"journey{number}.zys")
        ui.active(main)
        ui.click(document)
        convert(editor, main, encoding)
        if number > 0:
            ui.click(ui.find(main, "push button", "Application menu"))
            ui.click(ui.popup_item(editor, "Save As..."))
        save_as(editor, path, ask=number == 0)
        ui.wait_for(lambda: os.path.exists(path), what=f"{path} to be written")
        ui.wait_for(lambda: editor.window(f"journey{number}.zys{zysedit.SUFFIX}"),
                    what="the title to name the saved file")
        zysedit.close(editor, main)

        editor, main = zysedit.start(desk, path)
        document = zysedit.document(main)
        reopened = ui.wait_for(lambda: ui.text(document) or None, what="the reopened text")
        shown = reopened.replace("\r\n", "\n")
        if encoding == "UTF-7":  # read as US-ASCII: the UTF-7 form of the text
            ui.expect(shown.isascii() and shown.encode().decode("utf-7") == text.replace(
                "\r\n", "\n"), f"UTF-7: reopened text differs: {reopened!r}")
        else:
            ui.expect(shown == text.replace("\r\n", "\n"),
                      f"{encoding}: reopened text differs: {reopened!r}")
        detected = "ANSI" if encoding == "UTF-7" else encoding
        ui.wait_for(lambda: ui.name(encoding_item(main)) == detected,
                    what=f"{detected} on the status bar")
        text = reopened

    # Run with parameters: param2 and param3 reach the interpreter after the run file.
    ui.click(zysedit.tab(editor, "Macro Parameters"))
    for n, value in ((2, "alpha"), (3, "beta")):
        edit = ui.find(main, "text", f"param{n}")
        ui.click(edit)
        ui.type_text(value)
    ui.click(zysedit.tab(editor, "Home"))
    ui.click(zysedit.button(main, "Run"))
    runs = ui.wait_for(lambda: zysedit.runs(editor.interpreter), what="the interpreter's run")
    args, files = runs[0]
    ui.expect(args[1:] == [b"alpha", b"beta"], f"the interpreter got {args!r}")
    ui.expect(os.path.basename(args[0].decode()).startswith("~macroE_"),
              f"the run file is {args[0]!r}")
    # The run file: an empty line, then the macro's lines, in US-ASCII with CR LF.
    lines = files[0].decode("ascii").split("\r\n")
    ui.expect(lines[0] == "" and "\n".join(lines[1:]).rstrip("\n") ==
              text.replace("\r\n", "\n").rstrip("\n"), f"the run file holds {files[0]!r}")
