"""Kestrum's main window."""


def gallery(desk, shoot):
    term = desk.start("Kestrum")
    shoot("Kestrum main window", term.window())
