"""TCP Server with two loopback clients: the send line, its HEX box and the Send button
are on the screen at the window's default size; a line sent with the Send button and one
sent with F1 reach both clients; what the clients say shows in "Received data"."""
from harness import kestrum_net as k
from harness import ui


def journey(desk):
    term, main = k.start(desk)
    k.page(main, "TCP Server")
    port = k.free_port()
    k.replace_text(k.control(main, "text", "Port"), str(port))
    ui.click(k.control(main, "push button", "Listen"))
    k.control(main, "push button", "Close")

    outs = [desk.path("client-a.out"), desk.path("client-b.out")]
    for name, out in zip(("client A", "client B"), outs):
        k.peer(desk, "tcp-client", str(port), name, out)
    status = k.control(main, "text", "Client connection status")
    ui.wait_for(lambda: ui.text(status).count("127.0.0.1 Client connected") == 2,
                what="two clients in the status window")
    k.control(main, "label", "2")  # "Clients count:"
    shown = k.control(main, "text", "Received data")
    ui.wait_for(lambda: "hello from client A" in ui.text(shown) and
                "hello from client B" in ui.text(shown), what="both clients' greetings")

    line = k.control(main, "text", "Send line")
    hex_box = k.control(main, "check box", "HEX")
    button = k.control(main, "push button", "Send")
    for control in (line, hex_box, button):
        ui.expect(k.inside(control, main), f"{ui.name(control)!r} lies outside the window")
    # Nothing lies over them: a click in the middle of each reaches it.
    k.replace_text(line, "by the button")
    ui.click(button)
    for out in outs:
        k.wait_received(out, b"by the button", f"the button's line at {out}")
    sent = k.control(main, "text", "Sent data")
    ui.wait_for(lambda: "by the button" in ui.text(sent), what='the line in "Sent data"')

    ui.click(hex_box)
    ui.wait_for(lambda: ui.checked(hex_box), what="HEX to be checked")
    k.replace_text(line, "46 31 21")
    ui.key("F1")
    for out in outs:
        k.wait_received(out, b"F1!", f"the F1 line at {out}")
