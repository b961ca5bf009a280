"""Writes OUT/index.html: every gallery's pictures side by side, with their captions."""
import html
import os
import sys


def main(out):
    sections = []
    for name in sorted(os.listdir(out)):
        listing = os.path.join(out, name, "list.txt")
        if not os.path.isfile(listing):
            continue
        cells = []
        with open(listing, encoding="utf-8") as f:
            for line in f:
                picture, _, caption = line.rstrip("\n").partition("\t")
                src = html.escape(f"{name}/{picture}")
                cells.append(f'<figure><a href="{src}"><img src="{src}"></a>'
                             f"<figcaption>{html.escape(caption)}</figcaption></figure>")
        sections.append(f"<h2>{html.escape(name)}</h2><div class=row>{''.join(cells)}</div>")
    page = ("<!doctype html><meta charset=utf-8><title>Wayfold suite windows</title>"
            "<style>body{font-family:sans-serif;background:#eee}.row{display:flex;"
            "flex-wrap:wrap;gap:12px}figure{margin:0;background:#fff;padding:6px}"
            "img{max-width:640px;border:1px solid #999}</style>"
            "<h1>Windows at their default size</h1>" + "".join(sections))
    with open(os.path.join(out, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main(sys.argv[1])
