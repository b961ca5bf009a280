"""Started on their own, without the launcher, the configuration utility and the version
viewer each say in a box that they belong to the launcher, naming the programs as they
are named on this system, and end once the box is closed."""
from harness import ui

TEXT = "ERROR: {} is extension of Wayfold and cannot run as standalone program."


def journey(desk):
    for program in ("Wayfoldc", "Wayfoldv"):
        started = desk.start(program)
        box = started.window("Error", role="alert")
        ui.find(box, "label", TEXT.format(program))
        ui.click(ui.find(box, "push button", "OK"))
        ui.expect(started.wait_exit(30) == 1, f"{program} did not end after its box")
