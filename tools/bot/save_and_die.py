#!/usr/bin/env python3
"""The save-and-die harness: the bot plays many games on a data folder of their own; at seeded
random moments it saves, pauses, quits, or the runner is killed with SIGKILL (between commands or
during a long `advance`), and the game is started again on the same folder. After every start the
game must be the last confirmed save, field by field, and never a new game once a save was
confirmed. See tools/bot/README.md.

    python3 tools/bot/save_and_die.py --runner build/release/app/headless/orvale_game_runner \
        --games 1000 --seed 1 --jobs 4 --out /tmp/sad
"""

import argparse
import json
import multiprocessing
import os
import random
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bot import Bot  # noqa: E402
from compare import compare  # noqa: E402
from runner import Runner, RunnerDied, RunnerHung  # noqa: E402

# Game lengths in decisions, and how often each is drawn.
LENGTHS = [(8, 1), (25, 3), (60, 3), (150, 2), (400, 1)]
# The moments of truth, and how often each is drawn at a moment.
EVENTS = [("save", 3), ("pause_resume", 2), ("pause_kill", 2), ("quit", 3), ("kill", 3), ("kill_during", 2),
          ("away", 1)]
EVENT_CHANCE = 0.12  # per decision
DAY = 86400.0


class Mismatch(Exception):
    pass


class Game:
    def __init__(self, binary, seed, work, log, stderr_path):
        self.binary = binary
        self.seed = seed
        self.rng = random.Random(seed)
        self.dir = os.path.join(work, "data")
        self.log = log
        self.stderr_path = stderr_path
        self.stats = {"seed": seed, "starts": 0, "kills": 0, "killsDuring": 0, "quits": 0, "confirmed": 0,
                      "refused": 0, "pauseRefused": 0, "decisions": 0, "mismatches": [], "maxTiles": 0,
                      "packsBought": 0}
        self.snap = None  # state answer at the last confirmed save
        self.snap_kind = None
        self.snap_start = 0
        self.clock_ticks = None  # the frozen wall clock the game plays on (a day ahead of the system)
        self.runner = None
        self.bot = None
        self.starts = 0
        self.dump_dir = None
        self.scale = 1.0

    # ---- starting ----
    def start(self, first=False):
        self.starts += 1
        self.stats["starts"] += 1
        self.runner = Runner(self.binary, data_dir=self.dir, seed=self.seed * 7919 + self.starts,
                             stderr_path=self.stderr_path, timeout=180.0)
        if self.bot is None:
            self.bot = Bot(self.runner, self.seed, self.log, game=self.seed)
        else:
            self.bot.r = self.runner
        if first:
            clock = self.runner("wall_clock", unixSeconds=time.time() + DAY)
            self.clock_ticks = clock["utcTicks"]
            # One game in ten plays the first-run tour itself (nothing is saved until it is over).
            self.bot.start_new_game(past_tutorial=self.rng.random() >= 0.1)
            return None
        return self.after_restart()

    def wait_rebuilt(self, tiles):
        """Until the stored tiles are on the board, the splash is gone and the labels are made."""
        for _ in range(400):
            st = self.runner.state()
            built = sum(1 for c in st.get("cells", []) if c.get("state") == "builded")
            if not st.get("laterParts", {}).get("splashShown") and built >= tiles + 1:
                self.runner("advance", seconds=0.7)  # labels and popups follow 0.5 s after the last tile
                return self.runner.state()
            self.runner("advance", seconds=0.25)
        raise RunnerHung("the board was not rebuilt within 100 s of game time")

    def after_restart(self):
        first = self.runner.state()
        t0 = first.get("_t", 0)
        tiles = len(first.get("economy", {}).get("hexTiles", []))
        rebuilt = self.wait_rebuilt(tiles)
        # Back on the game's own frozen clock (the start read the system's, a day earlier: no time away).
        self.runner("wall_clock", utcTicks=self.clock_ticks)
        result = None
        if self.snap is not None:
            save = first.get("save", {})
            diffs = []
            kind = None
            if save.get("loadedFrom") == "new game":
                kind = "new game"
            else:
                away = max(0, save.get("secondsDifference", 0))
                diffs = compare(self.snap, first, rebuilt, away_seconds=away, elapsed=0.0,
                                lenient=(self.snap_kind == "lenient"))
                if diffs:
                    kind = "field differs"
                    if all(d["field"].startswith("board.cells.") for d in diffs) and all(
                            d["want"][0] == d["got"][0] for d in diffs):
                        kind = "cell rotation differs"  # same edge values, another tileRotation
                    if save.get("loadedFrom") == "previous":
                        kind = "older generation"
            if kind:
                result = {"kind": kind, "start": self.starts, "loadedFrom": save.get("loadedFrom"),
                          "notice": save.get("playerNotice"), "confirmedBy": self.snap.get("_by"),
                          "diff": diffs[:12], "diffCount": len(diffs),
                          "tilesWanted": len(self.snap["economy"]["hexTiles"]), "tilesGot": tiles}
                self.stats["mismatches"].append(result)
                if self.dump_dir:
                    path = os.path.join(self.dump_dir, "mismatch-%d-%d.json" % (self.seed, self.starts))
                    with open(path, "w") as f:
                        json.dump({"snapshot": self.snap, "first": first, "rebuilt": rebuilt}, f)
                    result["dump"] = path
                # Go on from what loaded: the next confirmed save is the new reference.
                self.snap = None
        # A new game (nothing confirmed yet, or a lost island) starts in the tour: the bot plays it.
        self.bot.st = rebuilt
        return result

    # ---- confirming ----
    def quiet(self):
        """Waits (as a player watching the coins fly) until no reward piece is in the air."""
        for _ in range(40):
            st = self.runner.state()
            rp = st.get("rewardPieces", {})
            if not rp.get("flying") and not rp.get("pendingAmount"):
                return st
            self.runner("advance", seconds=0.25)
        return None

    def confirm(self, st, by):
        st["_by"] = by
        self.snap = st
        self.snap_start = self.starts
        self.snap_kind = "exact"
        self.stats["confirmed"] += 1

    def explicit_save(self):
        before = self.quiet()
        if before is None:
            return False
        a = self.runner("save")
        if a.get("result") != "saved":
            self.stats["refused"] += 1
            return False
        # `save` runs one frame after saving; no piece was in the air, so nothing it keeps can change.
        st = self.runner.state()
        if st["save"]["savesThisRun"] != before["save"]["savesThisRun"] + 1:
            return False
        self.confirm(st, "save")
        return True

    def pause(self):
        before = self.runner.state()
        a = self.runner("pause")
        if a.get("lastSaveResult") == "saved" and a.get("savesThisRun") == before["save"]["savesThisRun"] + 1:
            st = self.runner.state()  # no frame between the pause's save and this answer
            self.confirm(st, "pause")
            return True
        self.stats["pauseRefused"] += 1
        return False

    def store_is_snapshot(self):
        """True when nothing was saved since the last confirmation (no autosave in between)."""
        if self.snap is None:
            return False
        count = self.runner.state()["save"]["savesThisRun"]  # counted by each run of the runner from 0, over the game's own restarts
        if self.snap_start == self.starts:
            return count == self.snap["save"]["savesThisRun"]
        return count == 0

    # ---- events ----
    def event(self, name):
        if name == "save":
            self.explicit_save()
        elif name == "pause_resume":
            self.pause()
            self.runner("resume")
        elif name == "away":
            secs = self.rng.choice([20, 45, 120, 900, 3600])
            p = self.bot.go_away(secs)
            self.clock_ticks = self.runner("wall_clock", advanceSeconds=0)["utcTicks"]
            if p.get("lastSaveResult") != "saved":
                self.stats["pauseRefused"] += 1
        elif name == "pause_kill":
            if not self.pause() and not self.store_is_snapshot():
                # The pause was refused right after an autosave this harness did not see.
                self.runner("resume")
                return None
            return self.die()
        elif name == "quit":
            before = self.quiet()
            if before is None:
                return None
            a = self.runner("app_quit")
            self.runner.wait_end()
            self.stats["quits"] += 1
            if a.get("lastSaveResult") == "saved" and a.get("savesThisRun") == before["save"]["savesThisRun"] + 1:
                self.confirm(before, "quit")
            return self.start()
        elif name == "kill":
            if not self.store_is_snapshot():
                # An autosave since the last confirmation holds what this harness did not see.
                if not self.explicit_save():
                    return None
            return self.die()
        elif name == "kill_during":
            if not (self.explicit_save() or self.pause() and self.runner("resume")):
                return None
            self.snap_kind = "lenient"
            secs = self.rng.choice([5, 31, 65, 120])
            self.runner.send_only("advance", seconds=secs)
            time.sleep(self.rng.uniform(0.0, 0.05 * secs))
            self.stats["killsDuring"] += 1
            return self.die()
        return None

    def die(self):
        self.runner.kill()
        self.stats["kills"] += 1
        return self.start()

    # ---- a whole game ----
    def play(self):
        length = self.rng.choices([n for n, _ in LENGTHS], [w for _, w in LENGTHS])[0]
        length = max(3, int(length * self.rng.uniform(0.6, 1.4) * self.scale))
        names = [n for n, _ in EVENTS]
        weights = [w for _, w in EVENTS]
        try:
            self.start(first=True)
            for _ in range(length):
                self.bot.step()
                self.stats["decisions"] += 1
                tiles = len((self.bot.st or {}).get("economy", {}).get("hexTiles", []))
                self.stats["maxTiles"] = max(self.stats["maxTiles"], tiles)
                if self.rng.random() < EVENT_CHANCE:
                    self.event(self.rng.choices(names, weights)[0])
            # The end of every game is a start after its last confirmed save.
            self.event(self.rng.choice(["quit", "kill", "pause_kill"]))
            self.runner("app_quit")
            self.runner.wait_end()
        except RunnerHung as e:
            self.stats["mismatches"].append({"kind": "hang", "start": self.starts, "error": str(e)})
            if self.runner:
                self.runner.kill()
        except RunnerDied as e:
            if self.runner and not self.runner.killed:
                self.stats["mismatches"].append({"kind": "crash", "start": self.starts, "error": str(e),
                                                 "exit": e.returncode})
        finally:
            if self.runner and self.runner.alive():
                self.runner.kill()
        self.stats["packsBought"] = self.bot.bought if self.bot else 0
        return self.stats


def log_faults(path):
    """The game's own error lines (numbers blanked), e.g. a save that fails its own check."""
    found = {}
    try:
        with open(path, "rb") as f:
            for raw in f:
                line = raw.decode("utf-8", "replace").strip()
                if line.startswith("error:"):
                    key = re.sub(r"[0-9]+", "#", line)[:200]
                    found[key] = found.get(key, 0) + 1
    except OSError:
        pass
    return found


def run_one(args):
    binary, seed, work_root, log_dir, dump, scale = args
    work = tempfile.mkdtemp(prefix="sad-%d-" % seed, dir=work_root)
    log = open(os.path.join(log_dir, "decisions-%d.jsonl" % seed), "w")
    err = os.path.join(work, "stderr.txt")
    try:
        game = Game(binary, seed, work, log, err)
        game.dump_dir = log_dir if dump else None
        game.scale = scale
        stats = game.play()
        stats["logFaults"] = log_faults(err)
        if stats["mismatches"]:
            try:
                with open(err, "rb") as f:
                    tail = f.read()[-3000:].decode("utf-8", "replace")
                stats["stderrTail"] = tail
            except OSError:
                pass
        return stats
    finally:
        log.close()
        shutil.rmtree(work, ignore_errors=True)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runner", required=True)
    ap.add_argument("--games", type=int, default=20)
    ap.add_argument("--seed", type=int, default=1, help="first game's seed; game i plays seed + i")
    ap.add_argument("--jobs", type=int, default=1)
    ap.add_argument("--out", default=None, help="folder for results.jsonl and the decision logs")
    ap.add_argument("--scale", type=float, default=1.0, help="multiplies every game's length (CI: shorter)")
    ap.add_argument("--dump", action="store_true",
                    help="keep the three state answers (snapshot, first, rebuilt) of every mismatch in --out")
    args = ap.parse_args(argv)
    out = args.out or tempfile.mkdtemp(prefix="orvale-sad-")
    os.makedirs(out, exist_ok=True)
    work_root = tempfile.mkdtemp(prefix="orvale-sad-work-")
    jobs = [(os.path.abspath(args.runner), args.seed + i, work_root, out, args.dump, args.scale) for i in range(args.games)]
    started = time.time()
    totals = {"games": 0, "starts": 0, "kills": 0, "killsDuring": 0, "quits": 0, "confirmed": 0,
              "refusedSaves": 0, "refusedPauses": 0, "decisions": 0, "mismatches": 0, "gamesWithMismatch": 0,
              "kinds": {}, "maxTiles": 0, "packsBought": 0, "logFaults": {}}
    with open(os.path.join(out, "results.jsonl"), "w") as res:
        pool = multiprocessing.Pool(args.jobs) if args.jobs > 1 else None
        it = pool.imap_unordered(run_one, jobs) if pool else map(run_one, jobs)
        for s in it:
            res.write(json.dumps(s) + "\n")
            res.flush()
            totals["games"] += 1
            for k, src in (("starts", "starts"), ("kills", "kills"), ("killsDuring", "killsDuring"),
                           ("quits", "quits"), ("confirmed", "confirmed"), ("refusedSaves", "refused"),
                           ("refusedPauses", "pauseRefused"), ("decisions", "decisions"),
                           ("packsBought", "packsBought")):
                totals[k] += s[src]
            totals["maxTiles"] = max(totals["maxTiles"], s["maxTiles"])
            for k, n in s.get("logFaults", {}).items():
                totals["logFaults"][k] = totals["logFaults"].get(k, 0) + n
            totals["mismatches"] += len(s["mismatches"])
            totals["gamesWithMismatch"] += 1 if s["mismatches"] else 0
            for m in s["mismatches"]:
                totals["kinds"][m["kind"]] = totals["kinds"].get(m["kind"], 0) + 1
                print("game %d start %s: %s %s" % (s["seed"], m.get("start"), m["kind"],
                                                   json.dumps(m.get("diff", m.get("error")))[:400]), flush=True)
        if pool:
            pool.close()
            pool.join()
    shutil.rmtree(work_root, ignore_errors=True)
    totals["seconds"] = round(time.time() - started, 1)
    totals["out"] = out
    print(json.dumps(totals, sort_keys=True))
    # A harness that confirmed nothing checked nothing.
    if totals["confirmed"] == 0 or totals["starts"] <= totals["games"]:
        print("save_and_die: no save was confirmed or no game was started again: nothing was checked")
        return 2
    return 1 if totals["mismatches"] else 0


if __name__ == "__main__":
    sys.exit(main())
