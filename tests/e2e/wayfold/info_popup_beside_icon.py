"""The information pop-up that opens when the pointer rests on the tray icon lies beside
the icon, not over it, and it does not open over the launcher's open menu."""
import time

from harness import launcher as rig
from harness import ui

TRAY = True


def icon_rect():
    for title, x, y, w, h, _ in ui.tray_icons():
        if title == "Wayfold":
            return x, y, w, h
    raise ui.JourneyFailed("no tray icon")


def overlaps(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def popup_label(wayfold):
    found = ui.find_all(wayfold.app, "label", lambda t: t.startswith("Computer Name:"))
    return found[0] if found else None


def rest_on_icon(wayfold):
    """Rests the pointer on the icon until the pop-up shows; returns its label. The tray
    host may still be laying its panel out when the icon first docks, so the icon's place
    is read again while waiting and the pointer follows it."""
    pointer = [None]

    def look():
        label = popup_label(wayfold)
        if label is not None:
            return label
        place = ui.tray_icon("Wayfold")
        if place != pointer[0]:
            ui.move_to(*place)
            pointer[0] = place
        return None

    return ui.wait_for(look, what="the information pop-up", check_alive=wayfold)


def journey(desk):
    wayfold = desk.start("Wayfold")
    label = rest_on_icon(wayfold)
    x, y = ui.tray_icon("Wayfold")
    icon = icon_rect()
    window = label
    while ui.role(window.parent) != "application":
        window = window.parent
    place = ui.extents(window)
    ui.expect(not overlaps(place, icon), f"the pop-up {place} lies over the icon {icon}")
    ui.expect(0 <= place[0] and place[0] + place[2] <= 1280 and 0 <= place[1] and
              place[1] + place[3] <= 800, f"the pop-up {place} leaves the screen")

    # The menu closes the pop-up; with the menu open the pop-up does not come back,
    # though the pointer returns to the icon and rests there.
    exit_item = rig.open_menu(wayfold)
    ui.wait_for(lambda: popup_label(wayfold) is None, what="the pop-up to close")
    ex, ey, ew, eh = ui.extents(exit_item)
    ui.move_to(ex + ew // 2, ey + eh // 2)
    ui.move_to(x, y)
    # Longer than the pop-up's delay (1.2 s) and fade-in (0.5 s) together: it would show.
    end = time.monotonic() + 4
    while time.monotonic() < end:
        ui.expect(popup_label(wayfold) is None, "the pop-up opened over the open menu")
        time.sleep(0.2)
    rig.close_menu(wayfold)
    ui.expect(wayfold.running(), "Wayfold ended")

