#!/usr/bin/env python3
"""Folder-level include graph of the game's sources.

Reads every #include "game/<folder>/..." (and "app/<folder>/...") in the given trees, prints the
folder edges with the files that make them, the strongly connected components, the number of
elementary cycles between folders, and the two-folder cycles. Exit status 1 when any cycle exists
and --fail-on-cycle is given.

    python3 tools/deps/folder_graph.py            # game/ folders
    python3 tools/deps/folder_graph.py --root app # app/ folders
"""
import argparse
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([a-z]+)/([A-Za-z_]+)/([^">]+)[">]')


def scan(repo, root):
    edges = defaultdict(set)  # (from, to) -> {file}
    folders = set()
    base = os.path.join(repo, root)
    for folder in sorted(os.listdir(base)):
        path = os.path.join(base, folder)
        if not os.path.isdir(path):
            continue
        folders.add(folder)
        for dirpath, _, files in os.walk(path):
            for name in files:
                if not name.endswith(('.h', '.cpp', '.hpp', '.inl')):
                    continue
                full = os.path.join(dirpath, name)
                with open(full, encoding='utf-8', errors='replace') as f:
                    for line in f:
                        m = INCLUDE.match(line)
                        if m and m.group(1) == root and m.group(2) != folder:
                            edges[(folder, m.group(2))].add(os.path.relpath(full, repo))
    return folders, edges


def sccs(nodes, adj):
    index, low, on, stack, out, counter = {}, {}, set(), [], [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in sorted(adj[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            out.append(sorted(comp))

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return out


def count_cycles(nodes, adj):
    # Elementary cycles, each counted once from its smallest node (small graphs only).
    order = sorted(nodes)
    total = 0
    for i, start in enumerate(order):
        allowed = set(order[i:])

        def walk(v, seen):
            nonlocal total
            for w in adj[v]:
                if w == start:
                    total += 1
                elif w in allowed and w not in seen:
                    seen.add(w)
                    walk(w, seen)
                    seen.discard(w)

        walk(start, {start})
    return total


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--repo', default=os.path.join(os.path.dirname(__file__), '..', '..'))
    ap.add_argument('--root', default='game')
    ap.add_argument('--files', action='store_true', help='list the files behind each edge')
    ap.add_argument('--fail-on-cycle', action='store_true')
    args = ap.parse_args()
    repo = os.path.abspath(args.repo)
    nodes, edges = scan(repo, args.root)
    adj = defaultdict(set)
    for a, b in edges:
        adj[a].add(b)
    print(f'{args.root}/: {len(nodes)} folders, {len(edges)} folder edges')
    for (a, b) in sorted(edges):
        files = sorted(edges[(a, b)])
        print(f'  {a} -> {b}  ({len(files)} file{"s" if len(files) != 1 else ""})')
        if args.files:
            for f in files:
                print(f'      {f}')
    comps = [c for c in sccs(nodes, adj) if len(c) > 1]
    cycles = count_cycles(nodes, adj)
    pairs = sorted({tuple(sorted((a, b))) for (a, b) in edges if (b, a) in edges})
    print(f'strongly connected components with more than one folder: {len(comps)}')
    for c in comps:
        print('  ' + ' '.join(c))
    print(f'folder cycles: {cycles}')
    print(f'two-folder cycles: {len(pairs)}' + ''.join(f'\n  {a} <-> {b}' for a, b in pairs))
    if args.fail_on_cycle and cycles:
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
