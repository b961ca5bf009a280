"""Kestrum's main window with its device setup, TCP Client, TCP Server, UDP and Test Mode
pages, and the pane properties dialog."""
from harness import kestrum_net as k
from harness import ui

# A small laptop's work area: every page fits it whole.
SCREEN = (1280, 720)


def gallery(desk, shoot):
    term, main = k.start(desk)
    for caption in ("UDP Setup", "TCP Client", "TCP Server", "UDP", "Test Mode"):
        k.page(main, caption)
        shoot(f"Kestrum {caption} page", main)
    # The global menu of the tab strip.
    ui.right_click(ui.find(main, "page tab", "Test Mode"))
    ui.click(ui.popup_item(term, "Properties..."))
    dialog = term.window("Properties", role="dialog")
    ui.active(dialog)
    shoot("Kestrum pane properties dialog", dialog)
    ui.key("Escape")
    ui.gone(term, "dialog", "Properties")
