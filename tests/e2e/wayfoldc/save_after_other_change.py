"""Another program adds a node to the open connection file; the user adds one too and
presses Ctrl+S. The utility asks before it overwrites the other version: No keeps the
other program's file and the title's "*"; Yes, at the next Ctrl+S, writes the user's tree,
which the launcher's menu then shows."""
import os
import struct

from harness import launcher as files, organizer, ui, wayfoldc

TRAY = True
QUESTION = "The file shared.wfx was changed by another program since it was opened or saved here."


def names_in(path):
    """The node names the connection file holds, in order."""
    with open(path, "rb") as f:
        data = f.read()
    count, = struct.unpack_from("<i", data, 5)
    pos, names = 9, []
    for _ in range(count):
        pos += 9
        texts = []
        for _ in range(6):
            size, = struct.unpack_from("<i", data, pos)
            texts.append(data[pos + 4:pos + 4 + size])
            pos += 4 + size
        names.append(texts[0].decode("latin-1"))
    return names


def journey(desk):
    wfx = files.connection_file(desk, [("Alpha", "")], "shared.wfx")
    launcher = organizer.start_launcher(desk, "-open", wfx)
    utility = wayfoldc.open_again(desk, launcher)
    wayfoldc.title_is(utility, "shared.wfx")

    # The other program writes its version beside the file and renames it over.
    other = files.connection_file(desk, [("Alpha", ""), ("Theirs", "")], "shared.new")
    os.replace(other, wfx)

    ui.click(wayfoldc.node(utility, "Alpha"))
    wayfoldc.focused_node(utility, "Alpha")
    add = wayfoldc.button(utility, "Add sibling")
    ui.wait_for(lambda: ui.enabled(add), what="Add sibling enabled for the focused node")
    ui.click(add)
    wayfoldc.name_new_node(utility, "Mine")
    wayfoldc.title_is(utility, "shared.wfx*")

    ui.key("ctrl+s")
    wayfoldc.answer(utility, "No", QUESTION)
    wayfoldc.title_is(utility, "shared.wfx*")
    ui.expect(names_in(wfx) == ["Alpha", "Theirs"],
              f"the other program's file was overwritten: {names_in(wfx)}")
    ui.expect(wayfoldc.nodes(utility)[1:] == ["Alpha", "Mine"],
              f"the tree shows {wayfoldc.nodes(utility)}")

    ui.key("ctrl+s")
    wayfoldc.answer(utility, "Yes", QUESTION)
    wayfoldc.title_is(utility, "shared.wfx")
    ui.wait_for(lambda: names_in(wfx) == ["Alpha", "Mine"], what="the user's tree in the file")
    # The launcher reads the saved file again: its menu lists the user's node. It hears
    # of the save on its own time, so the menu is opened until it shows the change.
    ui.wait_for(lambda: menu_names(launcher) == ["Alpha", "Mine"],
                what="the launcher's menu to list the saved nodes")


def menu_names(launcher):
    """The connection items of the launcher's menu, opened and closed again."""
    menu = organizer.tray_menu(launcher)
    names = [ui.name(n) for n in ui.find_all(menu, ("menu item", "menu"))
             if ui.name(n) in ("Alpha", "Mine", "Theirs")]
    organizer.close_menus()
    ui.gone(launcher, "popup menu")
    return names
