"""The File menu's "Import macro Template" sub-menu row shows its picture, as the rows of
plain commands around it ("Import macro ...", "Export macro ...") show theirs."""
import subprocess

from harness import ui, wayfoldc

TRAY = True


def picture_contrast(desk, row):
    """How much the picture place at the row's left end varies: 0 for a bare background."""
    x, y, w, h = ui.extents(row)
    shot = desk.path("tmp", "menu.png")
    desk.screenshot(shot)
    side = max(h - 4, 8)
    out = subprocess.run(["convert", shot, "-crop", f"{side + 8}x{side}+{x}+{y + 2}",
                          "-colorspace", "Gray", "-format", "%[fx:standard_deviation]", "info:"],
                         capture_output=True, text=True, timeout=60).stdout
    return float(out.strip() or 0)


def journey(desk):
    _, utility = wayfoldc.start(desk)
    wayfoldc.build_with_mouse(utility, ["Host"])
    wayfoldc.pages_show(utility)
    ui.click(wayfoldc.menu_bar_item(utility, "File"))
    plain = ui.popup_item(utility, "Import macro ...")
    sub = ui.popup_item(utility, "Import macro Template")
    ui.wait_for(lambda: ui.enabled(sub), what="the template sub-menu enabled on a connection")
    with_picture = picture_contrast(desk, plain)
    ui.expect(with_picture > 0.02, f"the plain row shows no picture either ({with_picture})")
    shown = picture_contrast(desk, sub)
    ui.expect(shown > with_picture / 3,
              f"the template sub-menu row shows no picture (contrast {shown:.3f}, a "
              f"command's row {with_picture:.3f})")
