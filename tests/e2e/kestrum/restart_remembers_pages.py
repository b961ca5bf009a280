"""Kestrum started a second time: the first start measured its pages, so the second opens
at the same size with only the shown page built and builds the others once it shows. The
user finds every page there, whole and holding what he left on it."""
import os

from harness import kestrum_net as k
from harness import ui


def close(term, main):
    ui.active(main)
    ui.key("alt+F4")
    term.wait_exit(30)


def journey(desk):
    term, main = k.start(desk)
    first_size = ui.extents(main)[2:]
    k.page(main, "TCP Client")
    k.replace_text(k.control(main, "text", "Module IP"), "127.0.0.5")
    k.replace_text(k.control(main, "text", "Port"), "4321")
    close(term, main)
    remembered = os.path.join(desk.home, ".cache", "kestrum", "page-size")
    ui.expect(os.path.exists(remembered), "the first start left no page size behind")

    term, main = k.start(desk)
    ui.expect(ui.extents(main)[2:] == first_size,
              f"the window opened at {ui.extents(main)[2:]}, the first time at {first_size}")
    for caption in k.PAGES:
        k.page(main, caption)
        cut = k.cut_controls(main)
        ui.expect(not cut, f'on the page "{caption}" outside the window: ' + "; ".join(cut))
    k.page(main, "TCP Client")
    ui.wait_for(lambda: ui.text(k.control(main, "text", "Module IP")) == "127.0.0.5",
                what="the module address the user left on the page")
    ui.expect(ui.text(k.control(main, "text", "Port")) == "4321", "the port was not kept")
    close(term, main)
