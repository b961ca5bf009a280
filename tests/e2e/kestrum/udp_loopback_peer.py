"""UDP to a loopback peer: the user sets the local port, the peer's address and port,
listens, sends a line; the peer gets the datagram and its answer shows in "Received
data"; Close ends the socket."""
from harness import kestrum_net as k
from harness import ui
import socket


def journey(desk):
    portfile, out = desk.path("udp.port"), desk.path("udp.out")
    k.peer(desk, "udp-peer", portfile, out)
    peer_port = k.announced_port(portfile)
    term, main = k.start(desk)
    k.page(main, "UDP")
    k.replace_text(k.control(main, "text", "Local port"), str(k.free_port(socket.SOCK_DGRAM)))
    k.replace_text(k.control(main, "text", "Module IP"), "127.0.0.1")
    k.replace_text(k.control(main, "text", "Port"), str(peer_port))
    ui.click(k.control(main, "push button", "Listen"))
    shown = k.control(main, "text", "Received data")
    ui.wait_for(lambda: "UDP socket created" in ui.text(shown), what="the socket to open")

    k.replace_text(k.control(main, "text", "Send line 1"), "datagram one")
    ui.click(k.control(main, "push button", "Send 1"))
    k.wait_received(out, b"datagram one", "the datagram at the peer")
    ui.wait_for(lambda: "answer:datagram one" in ui.text(shown), what="the peer's answer")
    sent = k.control(main, "text", "Sent data")
    ui.wait_for(lambda: "datagram one" in ui.text(sent), what='the line in "Sent data"')

    k.replace_text(k.control(main, "text", "Send line 2"), "by F2")
    ui.key("F2")
    k.wait_received(out, b"by F2", "the F2 datagram at the peer")

    ui.click(k.control(main, "push button", "Close"))
    ui.wait_for(lambda: "UDP socket deleted" in ui.text(shown), what="the socket to close")
