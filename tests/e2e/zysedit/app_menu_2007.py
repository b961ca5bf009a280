"""Defect: in the Office 2007 style the application menu opened at the screen's top-left
corner instead of under its button. The menu's corner is where the button's lower left
corner stands on the screen, counted from where the X server has the window: at start,
after the window was moved, maximized by the ribbon's own button and restored."""
import subprocess

from harness import ui, zysedit


def window_place():
    return zysedit.x_geometry(zysedit.title_windows(zysedit.NONAME)[0])[:2]


def check_menu(editor, main, when):
    button = ui.find(main, "push button", "Application menu")
    wx, wy = window_place()
    mx, my, _, _ = ui.extents(main)
    bx, by, _, bh = ui.extents(button)
    expected = (wx + bx - mx, wy + by - my + bh)
    ui.click(button)
    menu = ui.wait_for(lambda: [p for p in ui.open_popups(editor)
                                if ui.role(p) == "popup menu"], what="the application menu")[0]
    x, y, _, _ = ui.extents(menu)
    ui.expect(abs(x - expected[0]) <= 2 and abs(y - expected[1]) <= 2,
              f"{when}: the menu opened at {x},{y}, its button ends at {expected}")
    ui.key("Escape")
    ui.wait_for(lambda: not [p for p in ui.open_popups(editor) if ui.role(p) == "popup menu"],
                what="the menu to close")


def journey(desk):
    editor, main = zysedit.start(desk, settings={"OfficeStyle": 1})
    check_menu(editor, main, "at start")

    subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Noname", "windowmove",
                    "300", "220"])
    ui.wait_for(lambda: window_place() == (300, 220), what="the window to move")
    check_menu(editor, main, "moved")

    maximize = ui.find(main, "push button", "Maximize")
    ui.click(maximize)
    ui.wait_for(lambda: window_place() == (0, 0), what="the window to fill the screen")
    check_menu(editor, main, "maximized")
    ui.click(ui.find(main, "push button", "Maximize"))
    ui.wait_for(lambda: window_place() == (300, 220), what="the window back in its place")
    check_menu(editor, main, "restored")
