"""Kestrum started while another program holds its settings store for itself says once
that it cannot read its settings and why, and starts on its defaults; closed once the store
is free again, it saves only what the user changed then. At the next start the user's
earlier settings are all there: the baud rate he chose, the licence he accepted for good,
and the module address he typed in the session that could not read them."""
import subprocess

from harness import kestrum_net as k
from harness import kestrum_serial as ks
from harness import ui

ENV = {"KESTRUM_SEARCH_TARGET": "127.0.0.1:9"}


def close(term, main):
    ui.active(main)
    ui.key("alt+F4")
    term.wait_exit(30)


def baud_box(main):
    ks.serial_tab(main)
    return ks.setting_box(main, "Baud")


def hold_store(desk):
    """Another program that opens the store in exclusive locking mode and keeps it until
    its input ends."""
    holder = subprocess.Popen([desk.fixture_bin("registry_writer/registry_writer"), "hold"],
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    # It says so once it holds the store, or ends at once when it cannot.
    said = holder.stdout.readline()
    ui.expect(said.strip() == b"held", f"the holder did not take the store: {said!r}")
    return holder


def journey(desk):
    # The first start: the licence accepted for good, 19200 baud chosen.
    term = desk.start("Kestrum", env=ENV)
    licence = term.window("License information", role="dialog")
    ui.active(licence)
    ui.click(ui.find(licence, "check box", "Don't show later"))
    ui.wait_for(lambda: ui.checked(ui.find(licence, "check box", "Don't show later")),
                what="the licence's box to be ticked")
    ui.click(ui.find(licence, "push button", "Close"))
    ui.gone(term, "dialog", "License information")
    main = term.window(lambda title: title.startswith(k.TITLE_START))
    ui.active(main)
    box = baud_box(main)
    ks.focus(box, "the Baud box")
    ui.key("Down", "Down")
    ui.wait_for(lambda: ui.name(ks.setting_box(main, "Baud")) == "19200",
                what="the Baud box to show 19200")
    close(term, main)

    # The second start, with the store held by another program.
    holder = hold_store(desk)
    term = desk.start("Kestrum", env=ENV)
    alert = term.window(role="alert")
    ui.find(alert, "label",
            lambda t: "Kestrum could not read its settings" in t and "database is locked" in t)
    ui.active(alert)
    ui.click(ui.find(alert, "push button", "OK"))
    ui.gone(term, "alert")
    # Nothing could tell it that the licence was accepted: it shows, and goes as before.
    licence = term.window("License information", role="dialog")
    ui.active(licence)
    ui.click(ui.find(licence, "push button", "Close"))
    ui.gone(term, "dialog", "License information")
    ui.expect(not ui.find_all(term, "alert"), "the store's fault was told more than once")
    main = term.window(lambda title: title.startswith(k.TITLE_START))
    ui.active(main)
    ui.expect(ui.name(baud_box(main)) == "9600",
              f"the Baud box shows {ui.name(baud_box(main))!r}, not its default")
    k.page(main, "TCP Client")
    k.replace_text(k.control(main, "text", "Module IP"), "127.0.0.5")
    # The other program lets the store go before Kestrum closes.
    holder.stdin.close()
    ui.expect(holder.wait(30) == 0, "the holder did not end")
    close(term, main)

    # The third start: no licence window, everything the user set is there.
    term = desk.start("Kestrum", env=ENV)
    main = term.window(lambda title: title.startswith(k.TITLE_START))
    ui.active(main)
    ui.expect(not ui.find_all(term, "dialog", "License information"),
              "the licence window came back")
    ui.wait_for(lambda: ui.name(baud_box(main)) == "19200",
                what="the baud rate the user chose (19200)")
    k.page(main, "TCP Client")
    ui.wait_for(lambda: ui.text(k.control(main, "text", "Module IP")) == "127.0.0.5",
                what="the module address typed while the store was held")
    close(term, main)
