#!/usr/bin/env python3
"""Makes quorvel.html, the web saver in one file that runs from file:// (web-view screen savers,
wallpaper hosts): the page with its style sheet, its script, its icon and the module inlined, the
module as base64 in an element the script reads instead of fetching it.

    single_file.py SITE_DIR OUT_FILE
"""
import base64
import pathlib
import sys


def replace_once(page: str, old: str, new: str) -> str:
    if page.count(old) != 1:
        sys.exit(f"single_file.py: index.html no longer holds {old!r} once")
    return page.replace(old, new)


def main() -> None:
    if len(sys.argv) != 3:
        sys.exit("usage: single_file.py SITE_DIR OUT_FILE")
    site = pathlib.Path(sys.argv[1])
    page = (site / "index.html").read_text(encoding="utf-8")
    style = (site / "quorvel.css").read_text(encoding="utf-8")
    script = (site / "quorvel.js").read_text(encoding="utf-8")
    icon = base64.b64encode((site / "icon.svg").read_bytes()).decode("ascii")
    module = base64.b64encode((site / "quorvel.wasm").read_bytes()).decode("ascii")
    # Inline text must not close its own element early.
    if "</style" in style.lower() or "</script" in script.lower():
        sys.exit("single_file.py: the style sheet or the script closes its element")

    page = replace_once(page, '<link rel="icon" href="icon.svg" type="image/svg+xml">',
                        f'<link rel="icon" href="data:image/svg+xml;base64,{icon}">')
    # A file cannot be installed: no manifest.
    page = replace_once(page, '<link rel="manifest" href="manifest.webmanifest">\n', "")
    page = replace_once(page, '<link rel="stylesheet" href="quorvel.css">',
                        f"<style>\n{style}</style>")
    page = replace_once(page, '<script src="quorvel.js" defer></script>',
                        f'<script type="application/octet-stream" id="quorvel-wasm">{module}'
                        f"</script>\n<script>\n{script}</script>")
    pathlib.Path(sys.argv[2]).write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
