"""Defect: with a run text outside US-ASCII and an invalid parameter set, the user first
confirmed the US-ASCII question and then got the parameter error. The parameter error
comes first and alone; with valid parameters the question comes, and the run follows."""
import os

from harness import ui, zysedit


def journey(desk):
    path = desk.path("home", "greeting.zys")
    with open(path, "wb") as f:
        f.write("\ufeffsend 'Gr\u00fc\u00dfe'\r\n".encode("utf-8"))
    editor, main = zysedit.start(desk, path)
    ui.click(zysedit.tab(editor, "Macro Parameters"))
    ui.click(ui.find(main, "text", "param3"))
    ui.type_text("x")
    ui.click(zysedit.tab(editor, "Home"))
    ui.click(zysedit.button(main, "Run"))
    box = editor.window(role="alert")
    ui.find(box, "label", lambda t: "Invalid set of parameters" in t)
    ui.click(ui.find(box, "push button", "OK"))
    ui.gone(editor, "alert")
    ui.expect(not zysedit.runs(editor.interpreter), "the interpreter was started")

    ui.click(zysedit.tab(editor, "Macro Parameters"))
    ui.click(ui.find(main, "text", "param2"))
    ui.type_text("w")
    ui.click(zysedit.tab(editor, "Home"))
    ui.click(zysedit.button(main, "Run"))
    box = editor.window(role="alert")
    ui.find(box, "label", lambda t: "US-ASCII" in t)
    ui.click(ui.find(box, "push button", "OK"))
    runs = ui.wait_for(lambda: zysedit.runs(editor.interpreter), what="the run")
    ui.expect(runs[0][0][1:] == [b"w", b"x"], f"the interpreter got {runs[0][0]!r}")
