"""Firmware uploads from the command line (`Kestrum FILE -cCOM7 -q`), one after another,
with an accessibility client listening to every kind of event, as a screen reader does:
each upload arrives whole at lrzsz's rx and Kestrum ends after it with status 0, its
window closing cleanly every time."""
import os
import shutil
import subprocess
import time

from harness import kestrum_serial as ks
from harness import ui

ROUNDS = 12
PORTS_KEY = "Software\\Norvik\\Kestrum\\Ports"


def listen_to_everything():
    """Registers for the events a screen reader follows and, as a screen reader does, asks
    each event's source about itself while the program runs and closes: the program's
    accessibility bridge sends every event and answers for every object it names."""
    def look(event):
        try:
            source = event.source
            source.name
            source.getRoleName()
            source.getState()
            parent = source.parent
            if parent is not None:
                parent.name
                source.getIndexInParent()
            for i in range(min(source.childCount, 5)):
                source.getChildAtIndex(i)
        except Exception:
            pass  # objects that went away while the question was on its way

    for kind in ("object:children-changed", "object:property-change", "object:text-changed",
                 "object:text-caret-moved", "object:state-changed", "object:value-changed",
                 "object:selection-changed", "object:active-descendant-changed",
                 "window:activate", "window:deactivate", "window:create", "window:destroy",
                 "focus:"):
        ui.pyatspi.Registry.registerEventListener(look, kind)


def wait_end(term, timeout=60):
    """The program's exit status; meanwhile its events are taken and looked into."""
    deadline = time.monotonic() + timeout
    while term.running():
        ui.pump()
        if time.monotonic() > deadline:
            raise ui.JourneyFailed(f"Kestrum did not end within {timeout} s")
        time.sleep(0.01)
    ui.pump()
    return term.wait_exit(10)


def map_port(desk, name, device):
    tool = desk.fixture_bin("registry_writer/registry_writer")
    done = subprocess.run([tool, "set", PORTS_KEY, name, device], capture_output=True,
                          text=True)
    ui.expect(done.returncode == 0, f"the port mapping was not stored: {done.stderr.strip()}")


def journey(desk):
    ui.expect(shutil.which("rx"), "lrzsz's rx is not installed")
    listen_to_everything()
    # The first start shows the licence; with "Don't show later" it stays away after.
    term = desk.start("Kestrum", env={"KESTRUM_SEARCH_TARGET": "127.0.0.1:9"})
    licence = term.window("License information")
    ui.active(licence)
    later = ui.find(licence, "check box", "Don't show later")
    ui.click(later)
    ui.wait_for(lambda: ui.checked(later), what='"Don\'t show later" checked')
    ui.click(ui.find(licence, "push button", "Close"))
    main = term.window(ks.MAIN_TITLE)
    ui.active(main)
    ui.key("alt+F4")
    term.wait_exit(30)

    firmware, data = ks.write_firmware(desk, 2 * 1024 + 300)
    folder = os.path.dirname(desk.path("received-0.bin"))
    for round_ in range(ROUNDS):
        name = f"received-{round_}.bin"
        received = desk.path(name)
        # Each upload has a line of its own, so nothing of an earlier one is on it.
        pair = ks.PtyPair(desk, name=f"pty{round_}")
        pair.hold_far()
        map_port(desk, "COM7", pair.near)
        term = desk.start("Kestrum", firmware, "-cCOM7", "-q",
                          env={"KESTRUM_SEARCH_TARGET": "127.0.0.1:9"})
        main = term.window(ks.MAIN_TITLE)
        pane = ks.serial_window(main)
        ks.wait_line(pane, f"Serial port {pair.near} opened")
        # The port is purged as it opens: rx starts once Kestrum has it open.
        rx = desk.helper(["socat", f"FILE:{pair.far},raw,echo=0",
                          f"EXEC:rx -c -b -t 30 {name}"], name=f"rx-{round_}", cwd=folder)
        status = wait_end(term)
        ui.expect(status == 0, f"upload {round_ + 1}: Kestrum ended with {status}:\n"
                  + term.output()[-3000:])
        ui.wait_for(lambda: os.path.exists(received) and os.path.getsize(received) >= len(data),
                    what=f"the whole file of upload {round_ + 1} at rx")
        with open(received, "rb") as f:
            got = f.read()
        ui.expect(got.startswith(data) and set(got[len(data):]) <= {0x1A},
                  f"rx received the firmware of upload {round_ + 1}")
        rx.wait(60)
