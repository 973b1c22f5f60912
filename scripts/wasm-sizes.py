#!/usr/bin/env python3
"""Sizes of a wasm file's parts: its sections and, when it keeps function names (a build linked with
--profiling-funcs), its largest functions, also summed by a name's prefix.
Usage: scripts/wasm-sizes.py orvale.wasm [--top N] [--group REGEX ...]"""
import argparse
import re
import sys


def leb(data, pos):
    result = shift = 0
    while True:
        b = data[pos]
        pos += 1
        result |= (b & 0x7F) << shift
        shift += 7
        if b < 0x80:
            return result, pos


def sections(data):
    if data[:4] != b"\0asm":
        sys.exit("not a wasm file")
    pos = 8
    while pos < len(data):
        sid = data[pos]
        size, body = leb(data, pos + 1)
        name = None
        if sid == 0:
            n, p = leb(data, body)
            name = data[p:p + n].decode("utf-8", "replace")
        yield sid, name, body, size
        pos = body + size


SECTION_NAMES = ["custom", "type", "import", "function", "table", "memory", "global", "export",
                 "start", "element", "code", "data", "datacount"]


def imported_functions(data, body):
    count, pos = leb(data, body)
    funcs = 0
    for _ in range(count):
        for _ in range(2):
            n, pos = leb(data, pos)
            pos += n
        kind = data[pos]
        pos += 1
        if kind == 0:
            _, pos = leb(data, pos)
            funcs += 1
        elif kind == 1:
            pos += 1
            flags, pos = leb(data, pos)
            _, pos = leb(data, pos)
            if flags & 1:
                _, pos = leb(data, pos)
        elif kind == 2:
            flags, pos = leb(data, pos)
            _, pos = leb(data, pos)
            if flags & 1:
                _, pos = leb(data, pos)
        elif kind == 3:
            pos += 1
            _, pos = leb(data, pos)
    return funcs


def function_names(data, body, size):
    names = {}
    n, pos = leb(data, body)
    pos += n
    end = body + size
    while pos < end:
        sub = data[pos]
        length, p = leb(data, pos + 1)
        if sub == 1:
            count, q = leb(data, p)
            for _ in range(count):
                idx, q = leb(data, q)
                ln, q = leb(data, q)
                names[idx] = data[q:q + ln].decode("utf-8", "replace")
                q += ln
        pos = p + length
    return names


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("wasm")
    ap.add_argument("--top", type=int, default=40)
    ap.add_argument("--group", action="append", default=[],
                    help="a regular expression; the sizes of the functions whose names match it are summed")
    args = ap.parse_args()
    data = open(args.wasm, "rb").read()
    imports = 0
    bodies = []
    names = {}
    print(f"{'section':<24}{'bytes':>10}")
    for sid, name, body, size in sections(data):
        label = name if sid == 0 else SECTION_NAMES[sid] if sid < len(SECTION_NAMES) else str(sid)
        print(f"{label:<24}{size:>10}")
        if sid == 2:
            imports = imported_functions(data, body)
        elif sid == 10:
            count, pos = leb(data, body)
            for _ in range(count):
                fsize, p = leb(data, pos)
                bodies.append(p + fsize - pos)
                pos = p + fsize
        elif sid == 0 and name == "name":
            names = function_names(data, body, size)
    if not names:
        print("(no function names: link with --profiling-funcs)")
        return
    funcs = [(bodies[i], names.get(imports + i, f"func{imports + i}")) for i in range(len(bodies))]
    funcs.sort(reverse=True)
    print(f"\n{len(funcs)} functions, {sum(s for s, _ in funcs)} bytes of code; the largest:")
    for s, n in funcs[:args.top]:
        print(f"{s:>8}  {n[:150]}")
    for g in args.group:
        rx = re.compile(g)
        hit = [s for s, n in funcs if rx.search(n)]
        print(f"{sum(hit):>8}  in {len(hit)} functions matching {g}")


if __name__ == "__main__":
    main()
