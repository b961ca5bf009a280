"""A first start shows the licence window over Kestrum's main window, which stands on the
screen behind it already. Closed from the keyboard, the licence window gives the focus
back: the window manager holds the main window active, the main window takes the keys,
and Alt+F4 ends the program."""
from harness import desktop, ui
from harness import kestrum_net as k


def main_windows(term):
    return [w for w in desktop.x_windows(term.pid) if w[1].startswith(k.TITLE_START)]


def journey(desk):
    term = desk.start("Kestrum", env={"KESTRUM_SEARCH_TARGET": "127.0.0.1:9"})
    licence = term.window("License information", role="dialog")
    ui.active(licence)
    # Mapped before the licence window comes: the window manager has the main window to
    # give the focus back to once the licence window goes.
    main_id = ui.wait_for(lambda: next((w for w, _, state in main_windows(term)
                                        if state == "IsViewable"), None),
                          what="the main window on the screen behind the licence window")
    ui.key("alt+c")  # "&Close"
    ui.gone(term, "dialog", "License information")
    main = term.window(lambda title: title.startswith(k.TITLE_START))
    ui.active(main)
    try:
        ui.wait_for(lambda: desktop.active_x_window() == main_id,
                    what="the window manager to hold the main window active")
    except ui.JourneyFailed as failure:
        raise ui.JourneyFailed(f"{failure}: {desktop.x_focus_report(term.pid)}") from None
    # The keys reach the main window: Ctrl+F2 chooses the page "Serial".
    tabs = ui.find(main, "page tab list")
    ui.key("ctrl+F2")
    ui.wait_for(lambda: ui.name(tabs) == "Serial", what="Ctrl+F2 to choose the page Serial")
    ui.key("alt+F4")
    term.wait_exit(30)
