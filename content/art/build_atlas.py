#!/usr/bin/env python3
"""Packs the game's SVG icons into one sprite atlas.

Writes sprites.png (rasterised by rsvg-convert), sprites.json (sprite id -> x, y, w, h in pixels
from the top-left, with an optional 9-slice border [left, bottom, right, top]) and the app icons
icon-<size>.png. Python standard library only.

With --pngquant the atlas is stored as a 256-colour palette PNG (no dithering: the icons are flat
colours, and dither noise shows on large plain areas), about a quarter of the full-colour file.
When the palette cannot hold the quality floor, the full-colour picture is kept and a note says so.
"""
import argparse
import json
import math
import os
import re
import shutil
import subprocess
import sys


def read_svg(path, text=None):
    if text is None:
        text = open(path, encoding="utf-8").read()
    m = re.search(r"<svg\b([^>]*)>(.*)</svg>", text, re.S)
    if not m:
        sys.exit(f"{path}: no <svg> element")
    attrs, body = m.group(1), m.group(2)
    vb = re.search(r'viewBox="([^"]+)"', attrs)
    if not vb:
        sys.exit(f"{path}: the <svg> element needs a viewBox")
    return vb.group(1), body


def scoped(body, prefix):
    """Gives the ids of one icon a prefix so icons cannot capture each other's gradients."""
    body = re.sub(r'\bid="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', body)
    body = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", body)
    body = re.sub(r'href="#([^"]+)"', lambda m: f'href="#{prefix}{m.group(1)}"', body)
    return body


def corner(k, r=58.0, c=64.0):
    a = math.radians(90 - 60 * k)  # pointy top, clockwise from north
    return c + r * math.cos(a), c - r * math.sin(a)


def card_svg(edges, colours, icon_body, icon_vb):
    """A picture of one tile shape: the hexagon seen from above, each producing edge's sector in
    its type's colour, plain sides in grass, the type's icon in the middle."""
    parts = []
    bottom = " ".join(f"{x:.1f},{y + 6:.1f}" for x, y in (corner(k) for k in range(6)))
    parts.append(f'<polygon points="{bottom}" fill="#7d5634"/>')
    for e, v in enumerate(edges):
        a, b = corner((e + 2) % 6), corner((e + 3) % 6)
        fill = colours.get(v, "#7cc95a")
        parts.append(f'<polygon points="64,64 {a[0]:.1f},{a[1]:.1f} {b[0]:.1f},{b[1]:.1f}" fill="{fill}" '
                     f'stroke="#ffffff" stroke-width="2" stroke-linejoin="round"/>')
    outline = " ".join(f"{x:.1f},{y:.1f}" for x, y in (corner(k) for k in range(6)))
    parts.append(f'<polygon points="{outline}" fill="none" stroke="#5fae48" stroke-width="4" stroke-linejoin="round"/>')
    parts.append('<circle cx="64" cy="64" r="27" fill="#ffffff" fill-opacity="0.9"/>')
    parts.append(f'<svg x="42" y="42" width="44" height="44" viewBox="{icon_vb}">{icon_body}</svg>')
    return '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 128 128">' + "".join(parts) + "</svg>"


def quantize(pngquant, src, dst):
    """The picture with a palette of 256 colours; False (and a note) when that loses too much."""
    tmp = dst + ".tmp"
    run = subprocess.run([pngquant, "--force", "--strip", "--nofs", "--speed", "1", "--quality", "80-100",
                          "--output", tmp, "256", "--", src], capture_output=True, text=True)
    if run.returncode != 0 or not os.path.exists(tmp):
        print(f"build_atlas: the palette for {os.path.basename(dst)} was refused (pngquant {run.returncode}: {run.stderr.strip()}); "
              "keeping full colour", file=sys.stderr)
        if os.path.exists(tmp):
            os.remove(tmp)
        return False
    os.replace(tmp, dst)
    return True


def recompress(zopflipng, path):
    """The same pixels in a smaller file: zopfli's deflate, rows unfiltered (the palette atlas packs
    best so, 9 % below pngquant's own file). The file stays as it was when that fails."""
    tmp = path + ".z.png"
    run = subprocess.run([zopflipng, "-y", "--filters=0", path, tmp], capture_output=True, text=True)
    if run.returncode == 0 and os.path.exists(tmp) and os.path.getsize(tmp) < os.path.getsize(path):
        os.replace(tmp, path)
    else:
        if run.returncode != 0:
            print(f"build_atlas: zopflipng {run.returncode} on {os.path.basename(path)}: {run.stderr.strip()}",
                  file=sys.stderr)
        if os.path.exists(tmp):
            os.remove(tmp)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--manifest", required=True)
    ap.add_argument("--icons", required=True)
    ap.add_argument("--catalogue", help="catalogue.json with the icon_ID of every entry")
    ap.add_argument("--tiles", help="tiles.json: card pictures of every tile shape, named by tiles_img")
    ap.add_argument("--out", required=True)
    ap.add_argument("--rsvg", default="rsvg-convert")
    ap.add_argument("--work", help="folder for the intermediate atlas SVG (default: --out)")
    ap.add_argument("--pngquant", help="pngquant program: store the atlas with a 256-colour palette")
    ap.add_argument("--zopflipng", help="zopflipng program: store the pictures' pixels in smaller files")
    a = ap.parse_args()

    man = json.load(open(a.manifest, encoding="utf-8"))
    cell, pad, width = man["cell"], man["padding"], man["width"]

    entries = [dict(e) for e in man["sprites"]]
    icon_ids = {}
    if a.catalogue and os.path.exists(a.catalogue):
        cat = json.load(open(a.catalogue, encoding="utf-8"))
        for i, b in enumerate(cat.get("buildings", [])):
            icon_ids[i] = (b.get("icon_ID", 20 + i), b.get("ui_button_img"))
    for i, t in enumerate(man["types"]):
        sid, alias = icon_ids.get(i, (20 + i, None))
        e = {"id": sid, "name": os.path.splitext(t["svg"])[0], "svg": t["svg"], "catalogueIndex": i}
        if "badge" in t:
            e["badge"] = t["badge"]
            e["name"] += "_bonus"
        if alias:
            e["alias"] = alias
        entries.append(e)

    cards = man.get("cards")
    if cards and a.tiles and a.catalogue and os.path.exists(a.tiles) and os.path.exists(a.catalogue):
        tiles = json.load(open(a.tiles, encoding="utf-8"))
        cat = json.load(open(a.catalogue, encoding="utf-8"))
        colours = {int(k): v for k, v in cards["edgeColours"].items()}
        for t in tiles["tiles"]:
            i = t["index"]
            names = cat["buildings"][i].get("tiles_img", [])
            svg = man["types"][i]["svg"]
            vb, body = read_svg(os.path.join(a.icons, svg))
            for n, edges in enumerate(t["shapes"]):
                if n < len(names):
                    entries.append({"id": names[n], "name": names[n], "svgText": card_svg(edges, colours, body, vb)})

    ids = [e["id"] for e in entries]
    dup = {i for i in ids if ids.count(i) > 1}
    if dup:
        sys.exit(f"sprite ids used twice: {sorted(dup)}")

    stride = cell + 2 * pad
    cols = width // stride
    rows = (len(entries) + cols - 1) // cols
    height = (rows * stride + 7) // 8 * 8

    parts = []
    table = {}
    for n, e in enumerate(entries):
        size = e.get("size", cell)
        x = (n % cols) * stride + pad
        y = (n // cols) * stride + pad
        layers = [(None, e["svgText"])] if "svgText" in e else \
            [(name, None) for name in [e["svg"]] + ([e["badge"]] if "badge" in e else [])]
        for layer, (name, text) in enumerate(layers):
            vb, body = read_svg(name and os.path.join(a.icons, name), text)
            parts.append(f'<svg x="{x}" y="{y}" width="{size}" height="{size}" viewBox="{vb}">'
                         f"{scoped(body, f's{n}l{layer}_')}</svg>")
        rec = {"x": x, "y": y, "w": size, "h": size, "name": e["name"]}
        if "border" in e:
            rec["border"] = e["border"]
        if "catalogueIndex" in e:
            rec["catalogueIndex"] = e["catalogueIndex"]
        table[str(e["id"])] = rec
        # the same picture under its names, for widgets that pick sprites by name
        for alias in (e["name"], e.get("alias")):
            if alias and alias not in table:
                table[alias] = {k: v for k, v in rec.items() if k not in ("name", "catalogueIndex")}

    os.makedirs(a.out, exist_ok=True)
    os.makedirs(a.work or a.out, exist_ok=True)
    svg_path = os.path.join(a.work or a.out, "sprites.svg")
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                f'width="{width}" height="{height}" viewBox="0 0 {width} {height}">')
        f.write("".join(parts))
        f.write("</svg>\n")
    png_path = os.path.join(a.out, "sprites.png")
    full_path = os.path.join(a.work or a.out, "sprites-full.png")
    subprocess.run([a.rsvg, "-w", str(width), "-h", str(height), "-o", full_path, svg_path], check=True)
    if not a.pngquant or not quantize(a.pngquant, full_path, png_path):
        shutil.copyfile(full_path, png_path)
    if a.zopflipng:
        recompress(a.zopflipng, png_path)

    with open(os.path.join(a.out, "sprites.json"), "w", encoding="utf-8") as f:
        json.dump({"image": "sprites.png", "width": width, "height": height, "sprites": table}, f,
                  separators=(",", ":"))

    icon = man.get("appIcon")
    if icon:
        # The home-screen icons go with the browser build's offline copy, fetched on the first
        # visit: in a palette too when it holds them (a third of the full-colour files).
        for s in icon["sizes"]:
            icon_path = os.path.join(a.out, f"icon-{s}.png")
            full_icon = os.path.join(a.work or a.out, f"icon-{s}-full.png")
            subprocess.run([a.rsvg, "-w", str(s), "-h", str(s), "-o", full_icon,
                            os.path.join(a.icons, icon["svg"])], check=True)
            if not a.pngquant or not quantize(a.pngquant, full_icon, icon_path):
                shutil.copyfile(full_icon, icon_path)
            if a.zopflipng:
                recompress(a.zopflipng, icon_path)


if __name__ == "__main__":
    main()
