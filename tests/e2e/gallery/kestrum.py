"""Kestrum's main window with its device setup, TCP Client, TCP Server, UDP and Test Mode
pages, and the pane properties dialog; then the window of a second start, which opens at
the size the first one measured and builds its hidden pages once it shows."""
from harness import kestrum_net as k
from harness import ui

# A small laptop's work area: every page fits it whole.
SCREEN = (1280, 720)


def gallery(desk, shoot):
    term, main = k.start(desk)
    for caption in ("UDP Setup", "TCP Client", "TCP Server", "UDP", "Test Mode"):
        k.page(main, caption)
        shoot(f"Kestrum {caption} page", main)
    # The Test Mode page is taller than a small screen's window: its end, scrolled in.
    bar = k.page_scroll_bar(main)
    if bar is not None:
        k.scroll_page(bar, to_end=True)
        shoot("Kestrum Test Mode page, scrolled to its end", main)
        k.scroll_page(bar, to_end=False)
    # The global menu of the tab strip.
    ui.right_click(ui.find(main, "page tab", "Test Mode"))
    ui.click(ui.popup_item(term, "Properties..."))
    dialog = term.window("Properties", role="dialog")
    ui.active(dialog)
    shoot("Kestrum pane properties dialog", dialog)
    ui.key("Escape")
    ui.gone(term, "dialog", "Properties")

    ui.active(main)
    ui.key("alt+F4")
    term.wait_exit(30)
    term, main = k.start(desk)
    shoot("Kestrum second start, UDP Setup page", main)
    k.page(main, "Test Mode")
    shoot("Kestrum second start, Test Mode page", main)
