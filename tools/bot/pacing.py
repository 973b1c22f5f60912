#!/usr/bin/env python3
"""Hours of play, measured: many seeded games of each player style (styles.py) over hours of game
time, summarised as a Markdown page with plots (matplotlib) — or, with --check, a short run that
fails on a stuck player, a crash or hang, a lost save or a balance that is not a finite number.

    python3 tools/bot/pacing.py --runner build/release/app/headless/orvale_game_runner \
        --out docs/pacing --seeds 6 --hours 10 --jobs 4
    python3 tools/bot/pacing.py --runner ... --check --seeds 2 --minutes 3 --jobs 2

Decision logs go to --work (a temporary folder unless given), one file per game.
"""

import argparse
import json
import multiprocessing
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from styles import STYLES, play  # noqa: E402

GRID_MIN = 5.0  # minutes between the points of the time series


# ---------------------------------------------------------------- running
def run_one(job):
    binary, style, seed, seconds, work, check, max_decisions, budget = job
    log = os.path.join(work, "%s-%d.jsonl" % (style, seed))
    data = tempfile.mkdtemp(prefix="data-%s-%d-" % (style, seed), dir=work) if check else None
    err = os.path.join(work, "%s-%d.stderr" % (style, seed))
    try:
        res = play(binary, style, seed, seconds, log, data_dir=data, restart_check=check,
                   max_decisions=max_decisions, stderr_path=err, budget=budget)
    except Exception as e:  # a bot fault must not hide the other games
        res = {"style": style, "seed": seed, "botError": "%s: %s" % (type(e).__name__, e)}
    finally:
        if data:
            shutil.rmtree(data, ignore_errors=True)
    res["log"] = log
    return res


def run_all(binary, styles, seeds, first_seed, seconds, work, jobs, check=False, max_decisions=None, budget=None):
    plan = [(binary, st, first_seed + i, seconds, work, check, max_decisions, budget)
            for st in styles for i in range(seeds)]
    # The longest games first, so the pool ends together.
    order = {"hurried": 0, "sensible": 1, "careless": 2, "patient": 3}
    plan.sort(key=lambda j: order.get(j[1], 9))
    results = []
    with multiprocessing.Pool(jobs) as pool:
        for res in pool.imap_unordered(run_one, plan):
            results.append(res)
            print("%-9s seed %-4s t=%7.0fs decisions=%-6s wall=%ss%s" % (
                res["style"], res["seed"], res.get("t", 0), res.get("decisions"), res.get("wall"),
                "" if not problems(res) else "  " + "; ".join(problems(res))), flush=True)
    results.sort(key=lambda r: (STYLES.index(r["style"]), r["seed"]))
    return results


def problems(res, stuck_ok=(), allow_early=False):
    out = []
    if res.get("botError"):
        out.append("bot error: " + res["botError"])
    if res.get("crash"):
        out.append("crash: " + res["crash"])
    if res.get("hang"):
        out.append("hang: " + res["hang"])
    if res.get("stuck") and res["style"] not in stuck_ok and not (allow_early and res["stuck"].get("kind") == "early"):
        out.append("stuck at t=%.0f s" % res["stuck"]["t"])
    if res.get("faultCount"):
        out.append("non-finite numbers: %s" % json.dumps(res["faults"][:2]))
    rs = res.get("restart")
    if rs is not None and rs.get("lost"):
        out.append("lost save: %s" % json.dumps(rs.get("diffs"))[:400])
    return out


# ---------------------------------------------------------------- reading the logs
def read_log(path):
    rows = []
    try:
        with open(path) as f:
            for line in f:
                try:
                    rows.append(json.loads(line))
                except ValueError:
                    pass
    except OSError:
        pass
    return [r for r in rows if isinstance(r.get("t"), (int, float))]


def series(rows, key, horizon_min):
    """The value of `key` at every grid minute (the last value seen before it)."""
    out, i, last = [], 0, None
    n = int(horizon_min // GRID_MIN) + 1
    for k in range(n):
        tm = k * GRID_MIN * 60
        while i < len(rows) and rows[i]["t"] <= tm:
            v = rows[i].get(key)
            if isinstance(v, (int, float)) and not isinstance(v, bool):
                last = float(v)
            elif isinstance(v, list):
                last = float(len(v))
            i += 1
        out.append(last if i > 0 and i <= len(rows) and (rows[-1]["t"] >= tm - 60 or k == 0) else None)
    return out


def milestones(rows):
    """Game minutes of the first closed group, pack, bank and tax collector; each unlock; each level-up."""
    m = {}
    unlocked0 = None
    level = 0
    levels, unlocks = [], []
    prev_packs = None
    for r in rows:
        tm = r["t"] / 60.0
        if "firstGroup" not in m and (r.get("popups") or 0) > 0:
            m["firstGroup"] = tm
        if "firstPack" not in m and (r.get("decision") in ("shop_basic", "shop", "shop_tap") and
                                     r.get("did") in ("buy_pack", "buy")):
            m["firstPack"] = tm
        if prev_packs is not None and "firstPack" not in m and (r.get("packs") or 0) > prev_packs and \
                r.get("decision") != "new_game":
            m["firstPack"] = tm
        prev_packs = r.get("packs")
        if "firstBank" not in m and (r.get("banks") or 0) > 0:
            m["firstBank"] = tm
        if "firstTaxCollector" not in m and (r.get("taxCollectors") or 0) > 0:
            m["firstTaxCollector"] = tm
        if "firstIsland" not in m and r.get("decision") == "island_done":
            m["firstIsland"] = tm
        u = set(r.get("unlocked") or [])
        if unlocked0 is None:
            unlocked0 = u
        for t in sorted(u - unlocked0):
            unlocks.append((tm, t))
        unlocked0 = unlocked0 | u
        lv = r.get("levels") or 0
        while level < lv:
            level += 1
            levels.append(tm)
    if unlocks:
        m["firstUnlock"] = unlocks[0][0]
    if levels:
        m["firstLevelUp"] = levels[0]
    return m, unlocks, levels


def cap_blocks(rows):
    """Episodes where the coin cap holds coins back: coins at the cap while popups wait for it."""
    episodes, start, last_t = [], None, None
    for r in rows:
        blocked = bool(r.get("capped")) and ((r.get("waiting") or 0) > 0 or (r.get("offering") or 0) > 0)
        if blocked and start is None:
            start = r["t"]
        elif not blocked and start is not None:
            episodes.append(r["t"] - start)
            start = None
        last_t = r["t"]
    if start is not None and last_t is not None:
        episodes.append(last_t - start)
    return episodes


def income(rows, horizon_min):
    """Coins received per game minute in play (offline income kept apart), by hour of play."""
    per_hour = []
    hours = int(max(1, horizon_min // 60))
    for h in range(hours):
        a = [r for r in rows if h * 3600 <= r["t"] < (h + 1) * 3600]
        if len(a) < 2:
            per_hour.append(None)
            continue
        e0 = a[0]["earned"] - a[0]["earnedOffline"]
        e1 = a[-1]["earned"] - a[-1]["earnedOffline"]
        dt = (a[-1]["t"] - a[0]["t"]) / 60.0
        per_hour.append((e1 - e0) / dt if dt > 0 else None)
    return per_hour


def summarise(results, horizon_min):
    games = []
    for res in results:
        rows = read_log(res.get("log", ""))
        if not rows:
            continue
        m, unlocks, levels = milestones(rows)
        aways = [r for r in rows if r.get("decision") == "away"]
        away_min = sum(r.get("seconds", 0) for r in aways) / 60.0
        offline = sum(r.get("offline", 0) or 0 for r in aways)
        stuckish = [r for r in rows if (r.get("cards") == 0 and (r.get("popups") or 0) == 0)]
        g = {"style": res["style"], "seed": res["seed"], "t": rows[-1]["t"], "rows": len(rows), "m": m,
             "unlocks": unlocks, "levels": levels, "cap": cap_blocks(rows), "income": income(rows, horizon_min),
             "offlinePerMin": (offline / away_min) if away_min > 0 else None, "awayMin": away_min,
             "offline": offline, "counts": res.get("counts", {}), "stuck": res.get("stuck"),
             "final": rows[-1], "names": res.get("names", {}), "noIncomeMin": no_income_minutes(rows),
             "quests": rows[-1].get("questLevels", 0), "stuckish": len(stuckish)}
        for key in ("coins", "crowns", "gems", "archPoints", "tiles"):
            g[key] = series(rows, key, horizon_min)
        games.append(g)
    return games


def no_income_minutes(rows):
    """Game minutes spent with no card and no coin popup (waiting for nothing)."""
    total = 0.0
    for a, b in zip(rows, rows[1:]):
        if a.get("cards") == 0 and (a.get("popups") or 0) == 0:
            total += b["t"] - a["t"]
    return total / 60.0


# ---------------------------------------------------------------- the page
def q(values):
    v = sorted(x for x in values if x is not None)
    if not v:
        return None
    if len(v) == 1:
        return v[0], v[0], v[0]
    qs = statistics.quantiles(v, n=4, method="inclusive")
    return qs[1], qs[0], qs[2]


def fmt_q(values, n_total, unit=""):
    r = q(values)
    reached = sum(1 for x in values if x is not None)
    if r is None:
        return "— (0/%d)" % n_total
    med, lo, hi = r
    return "%s%s (%s–%s; %d/%d)" % (num(med), unit, num(lo), num(hi), reached, n_total)


def num(x):
    if x is None:
        return "—"
    if abs(x) >= 1e6:
        return "%.3g" % x
    if abs(x) >= 100:
        return "%.0f" % x
    if abs(x) >= 10:
        return "%.1f" % x
    return "%.2f" % x


def plots(games, styles, horizon_min, out):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    made = []
    colours = {"sensible": "tab:blue", "hurried": "tab:red", "patient": "tab:green", "careless": "tab:orange"}
    hours = [k * GRID_MIN / 60.0 for k in range(int(horizon_min // GRID_MIN) + 1)]

    def band(ax, key, logy=False):
        for st in styles:
            gs = [g[key] for g in games if g["style"] == st]
            if not gs:
                continue
            med, lo, hi = [], [], []
            for k in range(len(hours)):
                r = q([s[k] for s in gs if k < len(s)])
                med.append(r[0] if r else float("nan"))
                lo.append(r[1] if r else float("nan"))
                hi.append(r[2] if r else float("nan"))
            ax.plot(hours, med, color=colours[st], label=st, lw=1.4)
            ax.fill_between(hours, lo, hi, color=colours[st], alpha=0.18, lw=0)
        if logy:
            ax.set_yscale("symlog", linthresh=10)
        ax.set_xlabel("game hours")
        ax.grid(alpha=0.3)

    fig, axes = plt.subplots(2, 2, figsize=(9, 6), dpi=72)
    for ax, (key, title) in zip(axes.flat, [("coins", "coins"), ("crowns", "crowns"), ("gems", "gems"),
                                            ("archPoints", "construction points")]):
        band(ax, key, logy=(key == "coins"))
        ax.set_title(title + " (median, quartiles across seeds)", fontsize=9)
    axes[0][0].legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "balances.png"))
    plt.close(fig)
    made.append("balances.png")

    fig, ax = plt.subplots(figsize=(6, 3.4), dpi=72)
    band(ax, "tiles")
    ax.set_title("tiles placed on the island", fontsize=9)
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "tiles.png"))
    plt.close(fig)
    made.append("tiles.png")

    fig, ax = plt.subplots(figsize=(6, 3.4), dpi=72)
    nh = int(max(1, horizon_min // 60))
    for st in styles:
        gs = [g["income"] for g in games if g["style"] == st]
        if not gs:
            continue
        med = []
        for h in range(nh):
            r = q([s[h] for s in gs if h < len(s)])
            med.append(r[0] if r else float("nan"))
        ax.plot([h + 0.5 for h in range(nh)], med, marker="o", ms=3, color=colours[st], label=st)
    ax.set_yscale("symlog", linthresh=1)
    ax.set_title("coins received per game minute in play, by hour (median)", fontsize=9)
    ax.set_xlabel("game hours")
    ax.grid(alpha=0.3)
    ax.legend(fontsize=8)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "income.png"))
    plt.close(fig)
    made.append("income.png")

    fig, ax = plt.subplots(figsize=(7, 3.6), dpi=72)
    keys = [("firstGroup", "closed group"), ("firstPack", "pack"), ("firstBank", "bank"),
            ("firstTaxCollector", "tax collector"), ("firstUnlock", "unlock"), ("firstLevelUp", "level-up"),
            ("firstIsland", "island finished")]
    for si, st in enumerate(styles):
        for ki, (k, _) in enumerate(keys):
            vals = [g["m"].get(k) for g in games if g["style"] == st]
            vals = [v / 60.0 for v in vals if v is not None]
            x = [ki + (si - 1.5) * 0.18] * len(vals)
            ax.scatter(x, vals, s=12, color=colours[st], label=st if ki == 0 else None, alpha=0.8)
    ax.set_xticks(range(len(keys)))
    ax.set_xticklabels([n for _, n in keys], fontsize=8)
    ax.set_ylabel("game hours (first time)")
    ax.set_title("first times, one dot per game (missing: never within the run)", fontsize=9)
    ax.grid(alpha=0.3)
    ax.legend(fontsize=7)
    fig.tight_layout()
    fig.savefig(os.path.join(out, "milestones.png"))
    plt.close(fig)
    made.append("milestones.png")
    return made


def write_page(games, results, styles, args, out, made, elapsed):
    L = []
    n_of = {st: sum(1 for g in games if g["style"] == st) for st in styles}
    L.append("# Pacing: hours of play measured by the seeded bot\n")
    L.append("Generated by `python3 tools/bot/pacing.py --runner %s --out %s --seeds %d --hours %g --jobs %d`"
             " (first seed %d) in %.0f s of machine time. Every game starts past the first-run tour and plays "
             "through the runner's taps only; times are **game minutes** (the runner's clock), time away "
             "(the wall clock, patient style) comes on top. Tables give the median and, in brackets, the "
             "quartiles across seeds and how many games got there.\n"
             % (args.runner_shown, args.out, args.seeds, args.hours, args.jobs, args.first_seed, elapsed))
    if args.budget:
        L.append("Each game had at most %.0f s of machine time (`--budget`); a game that ran out of it ends "
                 "early (the state answer grows with the island, so big islands play slowly).\n" % args.budget)
    L.append("What the committed run shows, in words: [findings.md](findings.md).\n")
    L.append("| Game hours reached | " + " | ".join(styles) + " |\n|---|" + "---|" * len(styles))
    L.append("| median (quartiles; games) | " + " | ".join(
        fmt_q([g["t"] / 3600 for g in games if g["style"] == st], n_of[st]) for st in styles) + " |")
    L.append("| games ended by the budget | " + " | ".join(
        "%d/%d" % (sum(1 for r in results if r["style"] == st and r.get("budgetSpent")), n_of[st])
        for st in styles) + " |\n")
    L.append("| Style | How it plays |\n|---|---|")
    L.append("| sensible | buys the packs it can afford, turns tiles to match, collects, takes offers now and then, waits when there is nothing worth doing |")
    L.append("| hurried | never waits longer than the game makes it, taps every popup, buys the cheapest thing first, places without turning, takes every offer |")
    L.append("| patient | sessions of a few careful moves (at most two tiles), then the phone lies on the table (2–20 game minutes) or is put away for 1–8 hours |")
    L.append("| careless | random legal taps: a random card on a random cell turned at random, random shop buttons, panels and replacements |\n")

    L.append("## Stuck states\n")
    L.append("A player is **stuck** when there is no card in the stack, no pack the coins or gems can buy, no coin "
             "popup that pays, no quest to collect, no tile the gems can take back and no offer or panel that pays "
             "(checked again after five seconds and a look at the shop).\n")
    stuck = [g for g in games if g["stuck"]]
    L.append("| Style | Games stuck | Median time stuck (game min) |\n|---|---|---|")
    for st in styles:
        s = [g for g in stuck if g["style"] == st]
        L.append("| %s | %d/%d | %s |" % (st, len(s), n_of[st], num(q([g["stuck"]["t"] / 60 for g in s])[0]) if s else "—"))
    if stuck:
        L.append("\nEvery stuck game (seed, style, game minute, what the player had):\n")
        L.append("| Style | Seed | Min | Coins | Cap | Gems | Crowns | Arch pts | Tiles | Cheapest unlocked pack | Popups |")
        L.append("|---|---|---|---|---|---|---|---|---|---|---|")
        for g in stuck:
            s = g["stuck"]
            cheap = min(((v[1], k, v[2]) for k, v in s["prices"].items() if v[0] == 1 and v[2] in ("coins", "gems")),
                        default=None)
            L.append("| %s | %d | %.1f | %s | %s | %s | %s | %s | %d | %s | %s |" % (
                g["style"], g["seed"], s["t"] / 60, num(s["coins"]), num(s["coins_max"]), num(s["gems"]),
                num(s["crowns"]), num(s["archPoints"]), s["tiles"],
                "%s %s (#%s)" % (num(cheap[0]), cheap[2], cheap[1]) if cheap else "—", len(s["popups"]) or "none"))
    L.append("")

    L.append("## First times (game minutes)\n")
    keys = [("firstGroup", "first closed group"), ("firstPack", "first pack"), ("firstBank", "first bank"),
            ("firstTaxCollector", "first tax collector"), ("firstUnlock", "first unlock"),
            ("firstLevelUp", "first level-up"), ("firstIsland", "first island finished")]
    L.append("| Milestone | " + " | ".join(styles) + " |\n|---|" + "---|" * len(styles))
    for k, name in keys:
        L.append("| %s | " % name + " | ".join(
            fmt_q([g["m"].get(k) for g in games if g["style"] == st], n_of[st]) for st in styles) + " |")
    L.append("\n![first times](milestones.png)\n")

    L.append("### Each level-up and each unlock\n")
    maxlv = max((len(g["levels"]) for g in games), default=0)
    L.append("The k-th level-up of any resource (game minutes):\n")
    L.append("| Level-up | " + " | ".join(styles) + " |\n|---|" + "---|" * len(styles))
    for k in range(min(maxlv, 12)):
        L.append("| %d | " % (k + 1) + " | ".join(
            fmt_q([g["levels"][k] if k < len(g["levels"]) else None for g in games if g["style"] == st], n_of[st])
            for st in styles) + " |")
    names = {}
    for g in games:
        names.update({int(k): v for k, v in g["names"].items()})
    ids = sorted({t for g in games for _, t in g["unlocks"]})
    L.append("\nUnlocks by type (game minutes):\n")
    L.append("| Type | " + " | ".join(styles) + " |\n|---|" + "---|" * len(styles))
    for t in ids:
        L.append("| %s | " % names.get(t, "#%d" % t) + " | ".join(
            fmt_q([next((m for m, i in g["unlocks"] if i == t), None) for g in games if g["style"] == st], n_of[st])
            for st in styles) + " |")
    if not ids:
        L.append("| (no unlock in any game) |" + " |" * len(styles))
    L.append("")

    L.append("## Balances and tiles over time\n")
    L.append("![balances](balances.png)\n\n![tiles](tiles.png)\n")
    end = "at %g h" % args.hours
    L.append("| At the end (%s) | " % end + " | ".join(styles) + " |\n|---|" + "---|" * len(styles))
    for key in ("coins", "crowns", "gems", "archPoints", "tiles"):
        L.append("| %s | " % key + " | ".join(
            fmt_q([next((v for v in reversed(g[key]) if v is not None), None) for g in games if g["style"] == st],
                  n_of[st]) for st in styles) + " |")
    L.append("")

    L.append("## Income\n")
    L.append("Coins received per game minute in play (balance changes plus what the bot paid, the welcome-back "
             "income kept apart), by hour of play; offline income is what the welcome-back panel paid per minute "
             "away.\n")
    L.append("![income](income.png)\n")
    nh = int(max(1, args.hours))
    L.append("| Hour | " + " | ".join(styles) + " |\n|---|" + "---|" * len(styles))
    for h in sorted({0, 1, nh // 2, nh - 1} if nh > 1 else {0}):
        L.append("| %d | " % (h + 1) + " | ".join(
            fmt_q([g["income"][h] if h < len(g["income"]) else None for g in games if g["style"] == st], n_of[st])
            for st in styles) + " |")
    L.append("| offline, per minute away | " + " | ".join(
        fmt_q([g["offlinePerMin"] for g in games if g["style"] == st], n_of[st]) for st in styles) + " |")
    L.append("| hours away | " + " | ".join(
        fmt_q([g["awayMin"] / 60 if g["awayMin"] else None for g in games if g["style"] == st], n_of[st])
        for st in styles) + " |")
    L.append("| minutes with no card and no popup | " + " | ".join(
        fmt_q([g["noIncomeMin"] for g in games if g["style"] == st], n_of[st]) for st in styles) + " |")
    L.append("")

    L.append("## The coin cap\n")
    L.append("An episode runs while the coins are at the cap and a popup offers or waits for it (collection "
             "refused).\n")
    L.append("| | " + " | ".join(styles) + " |\n|---|" + "---|" * len(styles))
    L.append("| episodes per game hour | " + " | ".join(
        fmt_q([len(g["cap"]) / max(1e-9, g["t"] / 3600) for g in games if g["style"] == st], n_of[st])
        for st in styles) + " |")
    L.append("| median episode (game min) | " + " | ".join(
        fmt_q([q([c / 60 for c in g["cap"]])[0] if g["cap"] else None for g in games if g["style"] == st],
              n_of[st]) for st in styles) + " |")
    L.append("| share of play blocked | " + " | ".join(
        fmt_q([100 * sum(g["cap"]) / max(1e-9, g["t"]) for g in games if g["style"] == st], n_of[st], " %")
        for st in styles) + " |")
    L.append("")

    L.append("## Quests and offers\n")
    L.append("| Per game | " + " | ".join(styles) + " |\n|---|" + "---|" * len(styles))
    rows = [("quests completed", lambda g: g["quests"]),
            ("level-ups collected", lambda g: g["counts"].get("levelCollect")),
            ("level-up offers taken (double crowns)", lambda g: g["counts"].get("levelOffer")),
            ("doubled-income steps taken", lambda g: g["counts"].get("bonusSteps")),
            ("construction-points offers taken", lambda g: g["counts"].get("archOffers")),
            ("welcome-back: collected", lambda g: g["counts"].get("welcomeCollect")),
            ("welcome-back: offer taken (triple)", lambda g: g["counts"].get("welcomeOffer"))]
    for name, fn in rows:
        L.append("| %s | " % name + " | ".join(
            fmt_q([fn(g) for g in games if g["style"] == st], n_of[st]) for st in styles) + " |")
    L.append("")

    bad = [(r, problems(r, stuck_ok=STYLES)) for r in results]
    bad = [(r, p) for r, p in bad if p]
    L.append("## Runs\n")
    L.append("%d games (%s), %d decisions in all; crashes, hangs, bot errors or non-finite numbers: %d.\n" % (
        len(results), ", ".join("%d %s" % (n_of[st], st) for st in styles),
        sum(r.get("decisions") or 0 for r in results), len(bad)))
    for r, p in bad:
        L.append("- %s seed %s: %s" % (r["style"], r["seed"], "; ".join(p)))
    with open(os.path.join(out, "README.md"), "w") as f:
        f.write("\n".join(L) + "\n")


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runner", required=True)
    ap.add_argument("--out", default=None, help="folder of the report (README.md, plots, summary.json)")
    ap.add_argument("--seeds", type=int, default=4, help="games per style")
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--hours", type=float, default=10.0, help="game hours per game")
    ap.add_argument("--minutes", type=float, default=None, help="game minutes per game (instead of --hours)")
    ap.add_argument("--styles", default=",".join(STYLES))
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--budget", type=float, default=None,
                    help="machine seconds per game at most (the game ends early; the report says how far it got)")
    ap.add_argument("--work", default=None, help="folder of the decision logs (default: a temporary one)")
    ap.add_argument("--check", action="store_true",
                    help="short form: no report; quit and start again at the end of each game and compare; "
                         "exit 1 on a stuck player, crash, hang, lost save or non-finite number")
    ap.add_argument("--stuck-ok", default="",
                    help="styles whose stuck states are reported but do not fail --check")
    ap.add_argument("--from-summary", default=None,
                    help="write the report again from a run's summary.json and the logs in --work (no games)")
    ap.add_argument("--elapsed", type=float, default=None, help="with --from-summary: the run's machine seconds")
    ap.add_argument("--allow-early-dead-end", action="store_true",
                    help="--check: a player stuck before any group ever closed is reported, not failed "
                         "(the known dead end of docs/pacing/README.md); a later stuck state still fails")
    args = ap.parse_args(argv)
    styles = [s for s in args.styles.split(",") if s]
    for s in styles:
        if s not in STYLES:
            ap.error("unknown style %r" % s)
    seconds = (args.minutes * 60.0) if args.minutes is not None else args.hours * 3600.0
    args.hours = seconds / 3600.0
    binary = os.path.abspath(args.runner)
    work = args.work or tempfile.mkdtemp(prefix="orvale-pacing-")
    os.makedirs(work, exist_ok=True)
    started = time.time()
    if args.from_summary:
        with open(args.from_summary) as f:
            results = json.load(f)
        for r in results:
            r["log"] = os.path.join(work, "%s-%d.jsonl" % (r["style"], r["seed"]))
        return report(args, results, styles, seconds, binary, work, args.elapsed or 0.0)
    results = run_all(binary, styles, args.seeds, args.first_seed, seconds, work, args.jobs, check=args.check,
                      budget=args.budget)
    elapsed = time.time() - started
    if args.check:
        stuck_ok = [s for s in args.stuck_ok.split(",") if s]
        failed = 0
        checked = 0
        for r in results:
            p = problems(r, stuck_ok, args.allow_early_dead_end)
            if (r.get("restart") or {}).get("checked"):
                checked += 1
            if r.get("stuck") and not any(x.startswith("stuck") for x in p):
                print("note: %s seed %d stuck at t=%.0f s (reported, allowed): %s" % (
                    r["style"], r["seed"], r["stuck"]["t"], json.dumps(r["stuck"])[:600]))
            if p:
                failed += 1
                print("FAIL %s seed %d: %s" % (r["style"], r["seed"], "; ".join(p)))
        decisions = sum(r.get("decisions") or 0 for r in results)
        tiles = sum((r.get("restart") or {}).get("tiles") or 0 for r in results)
        print(json.dumps({"games": len(results), "decisions": decisions, "restartsCompared": checked,
                          "tilesCompared": tiles, "failed": failed, "seconds": round(elapsed, 1), "work": work}))
        if failed:
            return 1
        # A check that played nothing or brought back no island checked nothing.
        if decisions == 0 or checked == 0 or tiles == 0:
            print("pacing --check: no decision was taken or no island was compared after a restart: nothing was checked")
            return 2
        return 0
    return report(args, results, styles, seconds, binary, work, elapsed)


def report(args, results, styles, seconds, binary, work, elapsed):
    out = args.out or os.path.join(work, "report")
    os.makedirs(out, exist_ok=True)
    horizon_min = seconds / 60.0
    games = summarise(results, horizon_min)
    args.runner_shown = os.path.relpath(binary) if not os.path.relpath(binary).startswith("..") else args.runner
    made = plots(games, styles, horizon_min, out)
    write_page(games, results, styles, args, out, made, elapsed)
    with open(os.path.join(out, "summary.json"), "w") as f:
        json.dump([{k: v for k, v in r.items() if k not in ("log",)} for r in results], f, indent=1, sort_keys=True)
        f.write("\n")
    print("report: %s (%s)" % (os.path.join(out, "README.md"), ", ".join(made)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
