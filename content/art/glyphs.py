#!/usr/bin/env python3
"""The characters the font is cut to: the hand-kept list (art/glyphs.txt: Latin, punctuation and
whatever code draws outside the text tables) and every character of every text table
(data/texts/*.json), so a new text never shows boxes. Standard library only."""
import argparse
import json
import pathlib
import sys


def texts_of(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from texts_of(v)
    elif isinstance(value, list):
        for v in value:
            yield from texts_of(v)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--base", required=True)
    ap.add_argument("--tables", required=True)
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    chars = set(pathlib.Path(a.base).read_text(encoding="utf-8"))
    for table in sorted(pathlib.Path(a.tables).glob("*.json")):
        try:
            doc = json.loads(table.read_text(encoding="utf-8"))
        except (OSError, ValueError) as e:
            print(f"glyphs: {table.name}: {e}", file=sys.stderr)
            return 1
        for text in texts_of(doc):
            chars.update(text)
    chars = sorted(c for c in chars if ord(c) >= 0x20 and c != "\x7f")
    out = pathlib.Path(a.out)
    new = "".join(chars) + "\n"
    if not out.exists() or out.read_text(encoding="utf-8") != new:
        out.write_text(new, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
