"""Ctrl+X on a tree node marks the file modified at once (the title gets its "*"), as the
paste that moves the cut node does; a save takes the mark away again."""
from harness import launcher as rig
from harness import organizer, ui, wayfoldc

TRAY = True


def journey(desk):
    path = rig.connection_file(desk, [("Alpha", ""), ("Beta", "")], name="cut.wfx")
    launcher = organizer.start_launcher(desk, "-open", path)
    utility = wayfoldc.open_again(desk, launcher)
    wayfoldc.title_is(utility, "cut.wfx")

    ui.click(wayfoldc.node(utility, "Beta"))
    wayfoldc.focused_node(utility, "Beta")
    ui.key("ctrl+x")
    wayfoldc.title_is(utility, "cut.wfx*")

    ui.key("ctrl+s")
    wayfoldc.title_is(utility, "cut.wfx")
    ui.click(wayfoldc.node(utility, "Alpha"))
    wayfoldc.focused_node(utility, "Alpha")
    ui.key("ctrl+v")
    wayfoldc.title_is(utility, "cut.wfx*")
    ui.wait_for(lambda: wayfoldc.nodes(utility)[1:] == ["Alpha", "Beta"] and
                ui.extents(wayfoldc.node(utility, "Beta"))[0] >
                ui.extents(wayfoldc.node(utility, "Alpha"))[0],
                what="Beta pasted under Alpha")
