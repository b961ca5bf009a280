"""A first start: the welcome balloon, the tray menu by right click twenty times (the
launcher stays), a connection file opened the way a file manager opens it, a node run
into the stand-in emulator, the hot key opening the menu, and Exit ending the launcher."""
from harness import launcher as rig
from harness import ui

TRAY = True


def journey(desk):
    records = rig.install_emulator(desk)
    rig.set_integer(desk, "HotKeyValue", rig.HOT_KEY_VALUE)
    # A second launcher hands its file over instead of replacing the running one.
    rig.set_integer(desk, "Kill2ndInstance", 0)
    env = {"WAYFOLD_STANDIN_RECORDS": records}
    wayfold = desk.start("Wayfold", env=env)
    ui.tray_icon("Wayfold")

    # Twenty right clicks: each opens the menu, none ends the launcher. The first ones
    # come while the welcome balloon is still up.
    for attempt in range(20):
        rig.open_menu(wayfold)
        ui.expect(wayfold.running(), f"Wayfold ended after right click {attempt + 1}")
        rig.close_menu(wayfold)
        ui.expect(wayfold.running(), f"Wayfold ended after closing menu {attempt + 1}")

    # The file manager opens a connection file: a second launcher hands it over.
    wfx = rig.connection_file(desk, [("Alpha", "connect%20alpha"), ("Beta", "connect%20beta")])
    second = desk.start("Wayfold", "-open", wfx, env=env)
    ui.expect(second.wait_exit(30) == 0, "the second launcher did not hand over and end")
    ui.wait_for(lambda: rig.read_string(desk, "LastWFXFile") == wfx,
                what="the handed-over file to be the launcher's file")

    # Its node runs into the emulator.
    rig.open_menu(wayfold)
    ui.click(rig.menu_item(wayfold, "Alpha"))
    # A node with no pop-up text runs without asking.
    runs = ui.wait_for(lambda: rig.emulator_runs(records), what="the emulator to be started")
    ui.expect(any(a.startswith("/M=") for a in runs[0]), f"no macro given: {runs[0]}")
    ui.expect(wayfold.running(), "Wayfold ended after running a node")

    # The hot key opens the same menu at the pointer.
    ui.move_to(640, 400)
    ui.key(rig.HOT_KEY)
    rig.menu_item(wayfold, "Beta")
    ui.click(rig.menu_item(wayfold, "Exit"))
    ui.expect(wayfold.wait_exit(30) == 0, "Exit did not end the launcher normally")
