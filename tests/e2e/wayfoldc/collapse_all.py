"""Connection > Collapse all after Expand all on a file with three levels: only the top
node and its children show, every connection of the file is still there when the tree
is expanded again, and the node the user had selected is still the selected one."""
from harness import launcher as rig
from harness import organizer, ui, wayfoldc

TRAY = True
SITES = ("Site A", "Site B", "Site C")


def tree_file(desk, name):
    """Three sites of four hosts of three sessions each, in file order (pre-order)."""
    records = []
    for site in SITES:
        records.append(rig._record(1, site.encode()))
        for h in range(4):
            host = f"{site[-1]} host {h}"
            records.append(rig._record(2, host.encode()))
            for s in range(3):
                records.append(rig._record(3, f"{host} session {s}".encode(), b"ssh"))
    path = desk.path(name)
    with open(path, "wb") as f:
        f.write(b"WFX21" + len(records).to_bytes(4, "little") + b"".join(records))
    return path, len(records)


def rows(utility):
    """The names of the tree's rows, scrolled into view or not, top to bottom."""
    cells = ui.find_all(wayfoldc.tree(utility), "table cell", only_showing=False)
    return [ui.name(c) for c in sorted(cells, key=lambda c: ui.extents(c)[1])]


def journey(desk):
    path, count = tree_file(desk, "sites.wfx")
    launcher = organizer.start_launcher(desk, "-open", path)
    utility = wayfoldc.open_again(desk, launcher)
    wayfoldc.title_is(utility, "sites.wfx")
    top = wayfoldc.nodes(utility)[0]

    ui.choose(utility, "Connection", "Expand all")
    ui.wait_for(lambda: len(rows(utility)) == count + 1,
                what=f"all {count} connections and the top node showing")
    ui.click(wayfoldc.node(utility, "A host 1 session 1"))
    wayfoldc.focused_node(utility, "A host 1 session 1")

    ui.choose(utility, "Connection", "Collapse all")
    ui.wait_for(lambda: rows(utility) == [top, *SITES],
                what="only the top node and the three sites showing")

    ui.choose(utility, "Connection", "Expand all")
    ui.wait_for(lambda: len(rows(utility)) == count + 1,
                what="every connection back after Expand all")
    wayfoldc.focused_node(utility, "A host 1 session 1")
