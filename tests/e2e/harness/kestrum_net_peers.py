"""Loopback peers for Kestrum's network journeys, each run as a helper process:

    kestrum_net_peers.py echo-server PORTFILE [OUTFILE] a TCP peer that sends back all it gets
    kestrum_net_peers.py tcp-client PORT NAME OUTFILE  connects to 127.0.0.1:PORT, says
                                                       "hello from NAME", records what it gets
    kestrum_net_peers.py udp-peer PORTFILE OUTFILE     records each datagram and answers its
                                                       sender with "answer:" + the datagram

A peer that listens writes its port to PORTFILE once it is ready; what a peer receives
is appended to OUTFILE as it arrives. Everything stays on 127.0.0.1."""

import os
import socket
import sys
import threading


def announce(path, port):
    tmp = path + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(port))
    os.replace(tmp, path)


def record(path, data):
    with open(path, "ab") as f:
        f.write(data)


def echo_server(portfile, outfile=None):
    if outfile:
        record(outfile, b"")
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(8)
    announce(portfile, server.getsockname()[1])

    def serve(conn):
        with conn:
            while True:
                data = conn.recv(65536)
                if not data:
                    return
                if outfile:
                    record(outfile, data)
                conn.sendall(data)

    while True:
        conn, _ = server.accept()
        threading.Thread(target=serve, args=(conn,), daemon=True).start()


def tcp_client(port, name, outfile):
    conn = socket.create_connection(("127.0.0.1", int(port)), timeout=60)
    conn.settimeout(None)
    record(outfile, b"")
    conn.sendall(f"hello from {name}\r\n".encode())
    while True:
        data = conn.recv(65536)
        if not data:
            return
        record(outfile, data)


def udp_peer(portfile, outfile):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", 0))
    record(outfile, b"")
    announce(portfile, sock.getsockname()[1])
    while True:
        data, sender = sock.recvfrom(65536)
        record(outfile, data)
        sock.sendto(b"answer:" + data, sender)


if __name__ == "__main__":
    kind, args = sys.argv[1], sys.argv[2:]
    {"echo-server": echo_server, "tcp-client": tcp_client, "udp-peer": udp_peer}[kind](*args)
