"""A start with the interpreter in place maps exactly one window with the editor's title,
also after the interpreter check's two seconds. (Without an interpreter the second window
is the warning of a missing "zyrun.exe", which first_start checks.)"""
import time

from harness import ui, zysedit


def journey(desk):
    editor, main = zysedit.start(desk)
    started = time.monotonic()
    # The check runs two seconds after the start: look until well after it.
    while time.monotonic() - started < 4:
        windows = zysedit.title_windows(zysedit.NONAME)
        ui.expect(len(windows) == 1, f"{len(windows)} windows titled {zysedit.NONAME!r}")
        ui.expect(len(ui.windows(editor)) == 1,
                  f"the editor shows {[ui.name(w) for w in ui.windows(editor)]}")
        time.sleep(0.2)
