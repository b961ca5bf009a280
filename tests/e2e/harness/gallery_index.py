"""Writes OUT/index.html: every gallery's pictures side by side, with their captions, one
row for each screen size it was rendered at (OUT/<name>/<width>x<height>/)."""
import html
import os
import sys


def _screen_order(size):
    width, _, height = size.partition("x")
    return (int(width), int(height)) if width.isdigit() and height.isdigit() else (0, 0)


def _row(name, size, listing):
    cells = []
    with open(listing, encoding="utf-8") as f:
        for line in f:
            picture, _, caption = line.rstrip("\n").partition("\t")
            src = html.escape(f"{name}/{size}/{picture}")
            cells.append(f'<figure><a href="{src}"><img src="{src}"></a>'
                         f"<figcaption>{html.escape(caption)}</figcaption></figure>")
    return (f"<h3>{html.escape(size.replace('x', ' x '))}</h3>"
            f"<div class=row>{''.join(cells)}</div>")


def main(out):
    sections = []
    for name in sorted(os.listdir(out)):
        folder = os.path.join(out, name)
        if not os.path.isdir(folder):
            continue
        rows = []
        for size in sorted(os.listdir(folder), key=_screen_order):
            listing = os.path.join(folder, size, "list.txt")
            if os.path.isfile(listing):
                rows.append(_row(name, size, listing))
        if rows:
            sections.append(f"<h2>{html.escape(name)}</h2>{''.join(rows)}")
    page = ("<!doctype html><meta charset=utf-8><title>Wayfold suite windows</title>"
            "<style>body{font-family:sans-serif;background:#eee}.row{display:flex;"
            "flex-wrap:wrap;gap:12px}figure{margin:0;background:#fff;padding:6px}"
            "img{max-width:640px;border:1px solid #999}</style>"
            "<h1>Windows at their default size</h1>" + "".join(sections))
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main(sys.argv[1])
