"""The launcher's box on a desktop without a notification area."""

TRAY = False


def gallery(desk, shoot):
    wayfold = desk.start("Wayfold")
    shoot("Wayfold without a notification area", wayfold.window(role="alert"))
