"""The Name box says which device each entry opens: its drop-down list shows the device
beside every COM name, and a pseudo-terminal's whole path fits in the box, whose tool tip
names the device it opens."""
from harness import kestrum_serial as ks
from harness import ui


def journey(desk):
    term, main = ks.start(desk)
    ks.serial_tab(main)
    box = ks.name_box(main)
    x, y, w, h = ui.extents(box)
    ui.click_at(x + w - 8, y + h // 2)  # the drop-down arrow
    com1 = ui.find(term, "table cell", "COM1")
    row = ui.extents(com1)[1]
    ui.find(term, "table cell", "/dev/ttyS0", pred=lambda n: ui.extents(n)[1] == row)
    ui.key("Escape")
    ui.gone(term, "table cell", "COM1")

    path = desk.path("a-rather-long-folder-name-for-a-pty", "pty-kestrum")
    edit = ks.type_port_name(main, path)
    # The whole path shows: the box is wider than the text it holds.
    needed = len(path) * 6  # well under the width of the box's font per character
    ui.expect(ui.extents(edit)[2] >= needed,
              f"the Name box ({ui.extents(edit)[2]} px) is narrower than its path")
    ui.wait_for(lambda: f"Opens {path}" in ks.name_box(main).description,
                what="the Name box to name the device it opens")
    ks.type_port_name(main, "COM3")
    ui.wait_for(lambda: "Opens /dev/ttyS2" in ks.name_box(main).description,
                what="COM3 to name /dev/ttyS2")
