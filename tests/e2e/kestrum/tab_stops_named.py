"""A keyboard user goes round each page of Kestrum with Tab: every stop the focus takes
is a control that tells its name (none is the page's own scrolling area), and the round
comes back to where it started."""
from harness import accessibility as a11y
from harness import kestrum_net as k
from harness import ui

SENDING_PANES = ("Received/Sent data", "Sent data")


def journey(desk):
    term, main = k.start(desk)
    faults = []
    for caption in k.PAGES:
        k.page(main, caption)
        stops, round_faults = a11y.tab_round(main, f"{caption} page",
                                             first=ui.find(main, "page tab", caption),
                                             keep_tab=SENDING_PANES)
        faults += [f"{caption}: {f}" for f in round_faults]
        print(f"{caption}: " + " > ".join(repr(ui.name(s)) for s in stops), flush=True)
        for stop in stops:
            if not ui.name(stop).strip():
                faults.append(f"{caption}: Tab stops on a {ui.role(stop)} without a name "
                              f"at {ui.extents(stop)}")
    ui.expect(not faults, "\n  ".join(["Tab rounds:"] + faults))
