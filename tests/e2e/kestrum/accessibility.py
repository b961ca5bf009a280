"""A screen-reader and keyboard user goes through Kestrum: each page of the main window
and the pane properties dialog. Every control tells its own name, and Tab reaches every
control in the order they stand on the screen; in a pane that sends what is typed Tab
goes to the peer and Ctrl+Tab moves on. On TCP Client the keyboard alone connects:
Enter in Module IP goes to Port, Enter there to Connect, and Enter on Connect presses it."""
import re

from harness import accessibility as a11y
from harness import kestrum_net as k
from harness import ui

PAGES = ("UDP Setup", "Serial", "TCP Client", "TCP Server", "UDP", "Test Mode", "About")
SENDING_PANES = ("Received/Sent data", "Sent data")


def journey(desk):
    portfile = desk.path("echo.port")
    k.peer(desk, "echo-server", portfile)
    port = k.announced_port(portfile)
    term, main = k.start(desk)
    for caption in PAGES:
        k.page(main, caption)
        a11y.check(main, f"{caption} page", first=ui.find(main, "page tab", caption),
                   keep_tab=SENDING_PANES)

    k.page(main, "TCP Client")
    address = k.control(main, "text", "Module IP")
    k.replace_text(address, "127.0.0.1")
    ui.key("Return")
    port_box = k.control(main, "text", "Port")
    ui.wait_for(lambda: ui.focused(port_box), what="Enter in Module IP to focus Port")
    ui.key("ctrl+a", "BackSpace")
    ui.type_text(str(port))
    ui.key("Return")
    connect = k.control(main, "push button", "Connect")
    ui.wait_for(lambda: ui.focused(connect), what="Enter in Port to focus Connect")
    ui.key("Return")
    pane = k.control(main, "text", "Received/Sent data")
    ui.wait_for(lambda: "Connected to 127.0.0.1" in ui.text(pane),
                what="Enter on the focused Connect button to open the connection")
    # In the pane that sends, Tab is the peer's (its echo comes back); Ctrl+Tab moves on.
    ui.click(pane)
    ui.wait_for(lambda: ui.focused(pane), what="the pane to have the keyboard focus")
    ui.type_text("q")
    ui.key("Tab")
    ui.type_text("z")
    ui.wait_for(lambda: re.search(r"q[^\n]{0,8}z", ui.text(pane)),
                what="the Tab's echo between the typed keys")
    ui.expect(ui.focused(pane), "Tab left the pane that sends what is typed")
    ui.key("ctrl+Tab")
    ui.wait_for(lambda: not ui.focused(pane), what="Ctrl+Tab to move the focus on")
    ui.click(k.control(main, "push button", "Disconnect"))

    ui.right_click(ui.find(main, "page tab", "Test Mode"))
    ui.click(ui.popup_item(term, "Properties..."))
    dialog = term.window("Properties", role="dialog")
    ui.active(dialog)
    a11y.check(dialog, "Properties")
    ui.key("Escape")
    ui.gone(term, "dialog", "Properties")
    a11y.finish()
