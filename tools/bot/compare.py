"""What a restart must bring back: the parts of the runner's state answer that a save keeps, and a
field-by-field comparison of two of them. See tools/bot/README.md."""

# Amounts that only grow while the game runs without input (pieces land, tax collectors collect).
GROWING = ("coins", "crowns", "gems", "archPoints")


def _close(a, b, rel=1e-9, abs_=1e-6):
    return abs(a - b) <= max(abs_, rel * max(abs(a), abs(b)))


def stack_lists(st):
    """The five stored lists; an attached node on no edge (-1) is no attached node."""
    s = st.get("stack", {})
    r = list(s.get("aCards_r", []))
    aid = [(-1 if pos == -1 else a) for pos, a in zip(r, s.get("aCards_aid", []))]
    return {
        "aCards_groupNr": list(s.get("aCards_groupNr", [])),
        "aCards_tileNr": list(s.get("aCards_tileNr", [])),
        "aCards_r": r,
        "aCards_aid": aid,
        "aCards_nrOfCards": list(s.get("aCards_nrOfCards", [])),
    }


def economy(st):
    e = st.get("economy", {})
    out = {k: e.get(k) for k in ("coins", "crowns", "gems", "archPoints", "coins_max", "builded_banks",
                                  "builded_tax_collectors", "buyed_tax_collectors", "builded_archTowers",
                                  "buildingsUnlocked_count")}
    out["resources"] = list(e.get("resources", []))
    out["resources_targets_lvls"] = list(e.get("resources_targets_lvls", []))
    out["types"] = [{k: t.get(k) for k in ("id", "unlocked", "buyedPacks", "actualPrice", "lvl", "actualProd",
                                            "buildCostLvl", "tilesPackLvl")} for t in e.get("types", [])]
    out["hexTiles"] = [dict(t) for t in e.get("hexTiles", [])]
    return out


def groups(st):
    """The edge registry as a partition: each node by its (cell, edge), the groups as sets of nodes.

    Group numbers are drawn at random on every load, so a group is named by its smallest node."""
    by_group = {}
    nodes = {}
    for n in st.get("nodes", []):
        key = (n["hexIndex"], n["posInHex"])
        by_group.setdefault(n["groupNr"], []).append(key)
        nodes[key] = (n["productionType"], n["hasNeigbour"], n["closedGroup"], n["wrongGroup"])
    name = {g: min(keys) for g, keys in by_group.items()}
    partition = sorted(sorted(keys) for keys in by_group.values())
    return nodes, partition, name


def derived(st):
    """What the board rebuild makes from the stored tiles: groups, labels and coin popups."""
    nodes, partition, name = groups(st)
    # A wrong group keeps its label (with the cross) in play until a tile next to it is accepted, but
    # the rebuild visits every cell and hides them all: only labels of groups that are not wrong count.
    labels = sorted((str(name.get(l["groupNr"], "?")), l["productionRate"], l["productionType"], l["text"])
                    for l in st.get("labels", []) if not l["wrong"])
    popups = sorted((str(name.get(p["groupNr"], "?")), p["type"], p["automatic"])
                    for p in st.get("coinPopups", []) if p.get("state") != "ended")
    built = sorted(c["index"] for c in st.get("cells", []) if c.get("state") == "builded")
    cells = {c["index"]: (c["nodes_values"], c["tileRotation"]) for c in st.get("cells", [])
             if c.get("state") == "builded"}
    return {"nodes": {"%d/%d" % k: v for k, v in sorted(nodes.items())}, "partition": partition,
            "labels": labels, "popups": popups, "built": built, "cells": cells}


def progress(st):
    t = st.get("tutorial", {})
    q = st.get("quest", {})
    bank = t.get("bankTutorialDone")
    # A bank tour running when the game was saved (0) is read back as not started (-1): the load
    # does that on purpose, so the tour can start again in the next session.
    if bank == 0:
        bank = -1
    return {"initTutorialDone": t.get("initTutorialDone"), "bankTutorialDone": bank,
            "questLevels": q.get("levels")}


def bonus(st):
    b = st.get("offers", {}).get("bonus", {})
    return {"level": b.get("level"), "secondsLeft": b.get("secondsLeft", 0)}


def _diff(path, want, got, out, growing=False):
    if isinstance(want, dict) and isinstance(got, dict):
        for k in sorted(set(want) | set(got), key=str):
            _diff(path + "." + str(k), want.get(k), got.get(k), out, growing)
    elif isinstance(want, list) and isinstance(got, list):
        if len(want) != len(got):
            out.append({"field": path, "want": "%d entries" % len(want), "got": "%d entries" % len(got)})
            # name the first entry that differs, so a dropped card or tile is found
        for i, (a, b) in enumerate(zip(want, got)):
            _diff("%s[%d]" % (path, i), a, b, out, growing)
    elif isinstance(want, (int, float)) and isinstance(got, (int, float)) and not isinstance(want, bool):
        if growing:
            if got + max(1e-6, 1e-9 * abs(want)) < want:
                out.append({"field": path, "want": ">= %r" % want, "got": got})
        elif not _close(float(want), float(got)):
            out.append({"field": path, "want": want, "got": got})
    elif want != got:
        out.append({"field": path, "want": want, "got": got})


def compare(snap, first, rebuilt, away_seconds=0.0, elapsed=0.0, lenient=False, tolerance=3.0):
    """Differences between the snapshot of the last confirmed save and the game after a start.

    `first` is the state answer right after the start (the record's values, before anything runs),
    `rebuilt` the one after the board rebuild. With `lenient` (a kill during a long command after
    the confirmation, where an autosave may have followed) the amounts may have grown."""
    out = []
    want_e, got_e = economy(snap), economy(first)
    if lenient:
        for k in GROWING:
            _diff("economy." + k, want_e.pop(k), got_e.pop(k), out, growing=True)
        _diff("economy.resources", want_e.pop("resources"), got_e.pop("resources"), out, growing=True)
    _diff("economy", want_e, got_e, out)
    _diff("stack", stack_lists(snap), stack_lists(rebuilt), out)
    _diff("progress", progress(snap), progress(first), out)
    d_want, d_got = derived(snap), derived(rebuilt)
    _diff("board.built", d_want["built"], d_got["built"], out)
    _diff("board.cells", {str(k): v for k, v in d_want["cells"].items()},
          {str(k): v for k, v in d_got["cells"].items()}, out)
    _diff("groups.nodes", d_want["nodes"], d_got["nodes"], out)
    if d_want["partition"] != d_got["partition"]:
        out.append({"field": "groups.partition", "want": "%d groups" % len(d_want["partition"]),
                    "got": "%d groups" % len(d_got["partition"])})
    _diff("labels", d_want["labels"], d_got["labels"], out)
    _diff("popups", d_want["popups"], d_got["popups"], out)
    bw, bg = bonus(snap), bonus(first)
    expect_left = max(0.0, float(bw["secondsLeft"]) - max(0.0, away_seconds))
    if expect_left <= 0:
        # No time left (it ran out while away, or the save came in the bonus's last second, before
        # the routine's next step put the ladder back): the ladder starts again.
        bw["level"] = 0
    if bw["level"] != bg["level"]:
        out.append({"field": "bonus.level", "want": bw["level"], "got": bg["level"]})
    slack = tolerance + elapsed + (float(bw["secondsLeft"]) if lenient else 0.0)
    if abs(float(bg["secondsLeft"]) - expect_left) > slack:
        out.append({"field": "bonus.secondsLeft", "want": expect_left, "got": bg["secondsLeft"]})
    return out
