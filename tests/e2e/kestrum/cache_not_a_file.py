"""A named pipe lies where Kestrum keeps its pages' measured size (nobody writes to it):
Kestrum opens its window all the same, measures its pages again, and at the close keeps
the size in a plain file in the pipe's place."""
import os
import stat

from harness import kestrum_net as k
from harness import ui


def journey(desk):
    remembered = os.path.join(desk.home, ".cache", "kestrum", "page-size")
    os.makedirs(os.path.dirname(remembered), exist_ok=True)
    if os.path.lexists(remembered):
        os.remove(remembered)
    os.mkfifo(remembered, 0o600)
    term, main = k.start(desk)
    for caption in k.PAGES:
        k.page(main, caption)
        cut = k.cut_controls(main)
        ui.expect(not cut, f'on the page "{caption}" outside the window: ' + "; ".join(cut))
    ui.active(main)
    ui.key("alt+F4")
    term.wait_exit(30)
    ui.expect(stat.S_ISREG(os.lstat(remembered).st_mode),
              "the measured size is not kept in a plain file in the pipe's place")
