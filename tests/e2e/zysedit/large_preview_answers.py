"""Print Preview of a macro of 300,000 lines: the first page is drawn and counted while
the rest of the pages are still being laid out (the preview tells a screen reader so),
the window answers meanwhile (Next Page turns to page 2), and in the end the status bar
counts every page and Last Page shows the last one. A screen reader hears that the pages
are still being laid out."""
import os
import re

from harness import printing, ui, zysedit

LINES = 300000
PAGE = re.compile(r"^ Page (\d+) of (\d+)$")
BUSY = "Laying out the pages"


def counted(panel):
    """(page, pages) that the status bar's page panel shows, None before it counts."""
    match = PAGE.match(ui.name(panel))
    return (int(match.group(1)), int(match.group(2))) if match else None


def journey(desk):
    path = os.path.join(desk.home, "large.zys")
    with open(path, "wb") as f:
        for n in range(LINES):
            f.write(b"sendln 'line %d'  ; wait for the prompt\r\n" % n)
    printing.without_print_system()
    editor, main = zysedit.start(desk, path)
    # The caret panel counts the pages while the preview is shown: found before, it is
    # read without a search of the window.
    panel = ui.find(main, "label", re.compile(r"^Ln\. "))
    preview_button = ui.find(main, "push button", "Print Preview")
    ui.wait_for(lambda: ui.enabled(preview_button), what="Print Preview to be enabled")
    ui.click(preview_button)
    first = ui.wait_for(lambda: counted(panel), what="the status bar to count the pages")
    ui.expect(first[0] == 1, f"the preview opens at page 1 ({first})")
    view = ui.find(main, "filler", "Print preview")
    ui.wait_for(lambda: printing.white_share(desk, view) > 0.1,
                what="the first page drawn in the preview")
    # The window answers while the rest is laid out.
    next_page = ui.find(main, "push button", "Next Page")
    ui.wait_for(lambda: ui.enabled(next_page), what="Next Page to be enabled")
    ui.click(next_page)
    ui.wait_for(lambda: (counted(panel) or (0, 0))[0] == 2, what="page 2 shown")
    ui.wait_for(lambda: view.description != BUSY, timeout=300,
                what="every page laid out")
    pages = counted(panel)[1]
    # Page 1 was counted while pages were still being found: the window showed it before
    # the layout was done.
    ui.expect(first[1] < pages and pages > LINES // 100,
              f"page 1 shown before every page was counted ({first[1]} then {pages})")
    ui.click(ui.find(main, "push button", "Last Page"))
    ui.wait_for(lambda: counted(panel) == (pages, pages), what="the last page shown")
    ui.click(ui.find(main, "push button", "Close Print Preview"))
    ui.find(main, "push button", "Find")
