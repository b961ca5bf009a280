"""The settings store lies on a file system that is mounted read-only after a first
session. The launcher, started again, says that it could not store its install path; the
utility opened from its menu works on the stored settings, and closed with File > Close
it says that its settings and its window's place could not be saved, naming the value
and the store's reason in the box of every failed settings write, and then ends."""
from harness import launcher as tray
from harness import organizer, small_disk, ui, wayfoldc

TRAY = True

# The store names itself in its reason.
READ_ONLY = "settings store"


def refused(box_text, value):
    return (f'The settings could not be saved (the write of "{value}" failed).' in box_text
            and READ_ONLY in box_text)


def box_showing(program):
    return any(ui.role(w) == "alert" for w in ui.windows(program))


def journey(desk):
    store = small_disk.mount(desk.path("home", ".config", "wayfold"), kib=4096)

    # A first session stores every setting and the window's place.
    launcher, utility = wayfoldc.start(desk)
    wayfoldc.choose(utility, "File", "Close")
    ui.expect(utility.wait_exit(30) == 0, "the utility did not end after File > Close")
    ui.click(tray.open_menu(launcher))
    ui.expect(launcher.wait_exit(30) == 0, "the launcher did not end after Exit")

    small_disk.read_only(store)

    launcher = desk.start("Wayfold")
    box = launcher.window(role="alert")
    ui.find(box, "label", lambda t: refused(t, "InstallPath"))
    ui.active(box)
    ui.click(ui.find(box, "push button", "OK"))
    ui.gone(launcher, "alert")
    ui.tray_icon("Wayfold")

    utility = organizer.open_configuration(desk, launcher)
    wayfoldc.main(utility)
    ui.expect(not box_showing(utility), "the utility told a fault as it started")
    wayfoldc.choose(utility, "File", "Close")
    # The close stores the settings and the window's place, each refused and told in a
    # box of its own; the utility ends once the user has read them.
    told = []
    while True:
        ui.wait_for(lambda: not utility.running() or box_showing(utility),
                    what="a box of the close, or the utility's end")
        if not utility.running():
            break
        box = utility.window(role="alert")
        told.append(ui.name(ui.find(box, "label", lambda t: "The settings could not" in t)))
        ui.active(box)
        ui.click(ui.find(box, "push button", "OK"))
        ui.expect(len(told) <= 3, f"more boxes than the close has writes: {told}")
    ui.expect(utility.wait_exit(30) == 0, "the utility did not end after its boxes")
    ui.expect(any(refused(t, "Flags") for t in told),
              f"the window's place was not told as not saved: {told}")
    ui.expect(all(READ_ONLY in t for t in told), f"a box without the store's reason: {told}")
    ui.expect(launcher.running(), "the launcher ended")
