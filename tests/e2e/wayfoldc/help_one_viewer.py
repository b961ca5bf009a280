"""F1 pressed again and again in the configuration utility shows the help in one help
window: each press replaces the viewer started before, so there are never two."""
from harness import organizer, ui

TRAY = True


def journey(desk):
    launcher = organizer.start_launcher(desk)
    utility = organizer.open_configuration(desk, launcher)
    main = organizer.main_window(utility)
    ui.active(main)
    ui.key("F1")
    first = ui.wait_for(lambda: desk.running("xchm") or None, what="a help viewer")
    ui.expect(len(first) == 1, f"help viewers after one F1: {first}")
    seen = set(first)
    for press in range(3):
        ui.activate(main)
        ui.active(main)
        ui.key("F1")
        now = ui.wait_for(lambda: (lambda p: p if p and not set(p) <= seen else None)(
            desk.running("xchm")), what=f"the help viewer of F1 number {press + 2}")
        ui.wait_for(lambda: len(desk.running("xchm")) == 1,
                    what=f"one help viewer after F1 number {press + 2}, "
                         f"got {desk.running('xchm')}")
        seen |= set(now)
    ui.expect(utility.running() and launcher.running(), "a program ended")
