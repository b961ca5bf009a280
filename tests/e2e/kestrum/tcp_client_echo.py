"""TCP Client to a loopback echo peer: the user types the peer's address and port,
connects, sends a line with the Send button and types into the pane; the echo shows in
"Received/Sent data"; Disconnect closes the connection."""
from harness import kestrum_net as k
from harness import ui


def journey(desk):
    portfile = desk.path("echo.port")
    got = desk.path("echo.received")
    k.peer(desk, "echo-server", portfile, got)
    port = k.announced_port(portfile)
    term, main = k.start(desk)
    k.page(main, "TCP Client")
    k.replace_text(k.control(main, "text", "Module IP"), "127.0.0.1")
    k.replace_text(k.control(main, "text", "Port"), str(port))
    ui.click(k.control(main, "push button", "Connect"))
    pane = k.control(main, "text", "Received/Sent data")
    ui.wait_for(lambda: "Connected to 127.0.0.1" in ui.text(pane), what="the connection")
    send = k.control(main, "push button", "Send 1")
    ui.wait_for(lambda: ui.enabled(send), what="Send 1 to be enabled once connected")

    k.replace_text(k.control(main, "text", "Send line 1"), "echo me please")
    ui.click(send)
    # Shown once as sent and once more as the peer's echo.
    ui.wait_for(lambda: ui.text(pane).count("echo me please") >= 2,
                what="the sent line and its echo in the pane")

    # Keys typed into the pane go to the peer (no local echo): only the echo shows.
    ui.click(pane)
    ui.wait_for(lambda: ui.focused(pane), what="the pane to have the keyboard focus")
    before = ui.text(pane)
    ui.type_text("typed")
    k.wait_received(got, b"typed", "the typed keys at the peer")
    ui.wait_for(lambda: "typed" in ui.text(pane)[len(before):], what="the typed keys' echo")
    # A line sent after the keys comes back after their echo, and after any local echo
    # of them: what the pane shows before it is all the keys will bring.
    k.replace_text(k.control(main, "text", "Send line 1"), "MARK")
    ui.click(send)
    ui.wait_for(lambda: ui.text(pane).count("MARK") >= 2, what="the marker line and its echo")
    after = ui.text(pane)
    ui.expect(after.startswith(before), "the pane's earlier text changed")
    keys = after[len(before):after.index("MARK", len(before))]
    ui.expect(keys.strip() == "typed", f"the pane shows {keys!r} for the typed keys")

    ui.click(k.control(main, "push button", "Disconnect"))
    ui.wait_for(lambda: "Connection closed" in ui.text(pane), what="the connection to close")
    k.control(main, "push button", "Connect")
    ui.wait_for(lambda: not ui.enabled(send), what="Send 1 to be disabled again")
