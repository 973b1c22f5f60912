#!/usr/bin/env python3
"""The soak: one island played for days of game time across many restarts. A seeded player
(sessions of the sensible or the careless style) plays a while, leaves the phone on the table
(long stretches of game time), puts it away for hours or days (pause, the wall clock moves on,
resume), sets the clock back or forward, and the game ends at random moments: SIGKILL between two
commands or in the middle of a long stretch of frames, SIGKILL while paused, or a quit. Every start
is compared, field by field, with the last save the game confirmed (as save_and_die.py does).

Reported (results.json, and README.md with --report): crashes and hangs (target 0), saves lost or
rolled back (target 0), the runner's memory at the start and end of every session, the save's size
on disk, per-frame instructions (callgrind) of the island at the start and at the end, CPU time per
frame at the start and the end of each long session, and every number that turns infinite, NaN or
unreadable on screen, the number formatter's largest names included.

    python3 tools/bot/soak.py --runner build/release/app/headless/orvale_game_runner \\
        --hours 72 --seeds 1 2 3 --out docs/soak --report
"""

import argparse
import json
import math
import multiprocessing
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from runner import Runner, RunnerDied, RunnerHung  # noqa: E402
from save_and_die import Game, log_faults  # noqa: E402
from styles import BAD_TEXT, CLASSES, bad_numbers, finite  # noqa: E402

HOUR = 3600.0
DAY = 86400.0
# A session: decisions of play, and between them (per decision) a chance of each event.
SESSION_DECISIONS = (20, 160)
EVENTS = [("table", 6), ("away", 3), ("clock_back", 2), ("clock_forward", 1), ("save", 2), ("pause_resume", 2)]
EVENT_CHANCE = 0.06
# How a session ends, and how often.
ENDINGS = [("kill", 3), ("kill_during", 3), ("pause_kill", 2), ("quit", 2)]
NUMBER_TEXT = re.compile(r"^\s*\d[\d .,]*(\s?[A-Za-z]+)?\s*$")
CLOCK_MARGIN = 2 * HOUR  # the game's clock stays this far ahead of the system's (see save_and_die.py)


def rss_kb(pid):
    """(VmRSS, VmHWM) of a process in kB, or (None, None)."""
    try:
        with open("/proc/%d/status" % pid) as f:
            text = f.read()
    except OSError:
        return None, None
    def field(name):
        m = re.search(r"^%s:\s+(\d+) kB" % name, text, re.M)
        return int(m.group(1)) if m else None
    return field("VmRSS"), field("VmHWM")


def cpu_seconds(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            parts = f.read().rsplit(")", 1)[1].split()
        return (int(parts[11]) + int(parts[12])) / os.sysconf("SC_CLK_TCK")
    except (OSError, IndexError, ValueError):
        return None


def folder_bytes(path):
    total = 0
    for root, _, files in os.walk(path):
        for f in files:
            try:
                total += os.path.getsize(os.path.join(root, f))
            except OSError:
                pass
    return total


class Soak(Game):
    """save_and_die's Game (starts, confirmed saves, kills and the comparison after each start)
    with a style player, days of game time and the soak's measurements."""

    def __init__(self, binary, seed, work, log, stderr_path, hours, table_max=5400.0):
        super().__init__(binary, seed, work, log, stderr_path)
        self.hours = hours
        self.table_max = table_max  # the longest spell on the table, game seconds
        self.game_seconds = 0.0  # summed over the sessions
        self.session_t0 = 0.0
        self.sessions = []
        self.faults = []
        self.crashes = []
        self.hangs = []
        self.events = {}
        self.style = "sensible"
        self.early_copy = None

    # The bot is a style player; a new one is made for each session's style, keeping its counts.
    def start(self, first=False):
        self.starts += 1
        self.stats["starts"] += 1
        self.runner = Runner(self.binary, data_dir=self.dir, seed=self.seed * 7919 + self.starts,
                             stderr_path=self.stderr_path, timeout=300.0)
        # Mostly the sensible player; now and then a careless one (a child, a pocket) takes over.
        self.style = "careless" if not first and self.rng.random() < 0.2 else "sensible"
        old = self.bot
        self.bot = CLASSES[self.style](self.runner, self.seed * 31 + self.starts, self.log, game=self.seed)
        if old is not None:
            self.bot.currency, self.bot.names, self.bot.turn_sign = old.currency, old.names, old.turn_sign
            self.bot.faults = old.faults
        if first:
            clock = self.runner("wall_clock", unixSeconds=time.time() + DAY)
            self.clock_ticks = clock["utcTicks"]
            self.bot.start_new_game(past_tutorial=True)
            return None
        return self.after_restart()

    def clock_now(self):
        self.clock_ticks = self.runner("wall_clock", advanceSeconds=0)["utcTicks"]

    def count(self, name):
        self.events[name] = self.events.get(name, 0) + 1

    # ---- the soak's own events ----
    def soak_event(self, name):
        b = self.bot
        self.count(name)
        if name == "table":
            # The phone lies on the table: minutes to an hour and a half of frames.
            b.wait(min(self.rng.choice([120, 600, 1800, 3600, 5400]), self.table_max))
            b.refresh()
        elif name == "away":
            b.go_away_for(self.rng.choice([HOUR, 3 * HOUR, 8 * HOUR, DAY, 3 * DAY]))
            self.clock_now()
        elif name in ("clock_back", "clock_forward"):
            secs = self.rng.choice([600, HOUR, 6 * HOUR, DAY])
            if name == "clock_back":
                # Never so far back that a start (which reads the system clock) sees time away.
                room = self.clock_ticks / 1e7 - 62135596800 - time.time() - CLOCK_MARGIN
                secs = -min(secs, max(0.0, room))
            self.runner("wall_clock", advanceSeconds=secs)
            self.clock_now()
            b.wait(self.rng.uniform(1, 40))
            b.refresh()
        else:
            return self.event(name)
        return None

    def frame_cpu(self, seconds=60.0):
        """CPU seconds per frame over `seconds` of idle frames, and the frames run."""
        c0 = cpu_seconds(self.runner.proc.pid)
        a = self.runner("advance", seconds=seconds)
        c1 = cpu_seconds(self.runner.proc.pid)
        frames = a.get("frames_run") or 0
        if c0 is None or c1 is None or not frames:
            return None
        return (c1 - c0) / frames

    # ---- a session ----
    def session(self, first):
        result = self.start(first=first)
        pid = self.runner.proc.pid
        st = self.runner.state()
        tiles = len(st.get("economy", {}).get("hexTiles", []))
        rss0, _ = rss_kb(pid)
        rec = {"start": self.starts, "style": self.style, "gameHoursAtStart": round(self.game_seconds / HOUR, 3),
               "tiles": tiles, "rssStartKb": rss0, "saveBytes": folder_bytes(self.dir),
               "loadedFrom": st.get("save", {}).get("loadedFrom"), "mismatch": result,
               "cpuPerFrameStart": self.frame_cpu()}
        t_start = self.bot.t
        decisions = self.rng.randint(*SESSION_DECISIONS)
        names = [n for n, _ in EVENTS]
        weights = [w for _, w in EVENTS]
        for _ in range(decisions):
            if not self.bot.take():
                self.faults.append({"kind": "stuck", "start": self.starts, "state": self.bot.stuck})
                self.bot.stuck = None
                break
            self.stats["decisions"] += 1
            if self.rng.random() < EVENT_CHANCE:
                r = self.soak_event(self.rng.choices(names, weights)[0])
                if r is not None:
                    rec.setdefault("midMismatches", []).append(r)
            if self.game_seconds + self.bot.t - t_start >= self.hours * HOUR:
                break
        self.bot.close_panels()
        rec["cpuPerFrameEnd"] = self.frame_cpu()
        self.game_seconds += self.bot.t - t_start
        st = self.bot.refresh()
        rss1, hwm = rss_kb(pid)
        rec.update({"gameHoursAtEnd": round(self.game_seconds / HOUR, 3), "rssEndKb": rss1, "rssPeakKb": hwm,
                    "tilesEnd": len(st.get("economy", {}).get("hexTiles", [])),
                    "coins": st["economy"].get("coins"), "coinsPerMin": st["economy"].get("coinsPerMin")})
        ending = self.rng.choices([n for n, _ in ENDINGS], [w for _, w in ENDINGS])[0]
        rec["ending"] = ending
        self.count("end_" + ending)
        self.sessions.append(rec)
        # The ending starts the next session's runner (save_and_die's events restart at once); the
        # soak wants its own start, so it ends the runner the same way and starts again itself.
        self.end_session(ending)

    def confirmed_now(self, fresh=False):
        """True once the store holds what this harness saw: nothing saved since the last
        confirmation, or a save (or pause) it confirmed now. A save is refused within a second of
        the last one, so it tries again a moment later. `fresh`: always a new confirmation."""
        for _ in range(4):
            if not fresh and self.store_is_snapshot():
                return True
            if self.explicit_save() or (fresh and self.pause() and self.runner("resume")):
                return True
            self.runner("advance", seconds=1.1)
        return False

    def end_session(self, ending):
        r = self.runner
        # A kill is only worth comparing after when the store's content is known; otherwise the
        # session ends with a quit.
        if ending in ("kill", "pause_kill") and not self.confirmed_now():
            ending = "quit"
        if ending == "kill_during" and not self.confirmed_now(fresh=True):
            ending = "quit"
        if ending == "quit":
            before = self.quiet()
            a = r("app_quit")
            r.wait_end()
            self.stats["quits"] += 1
            if before is not None and a.get("lastSaveResult") == "saved" and \
                    a.get("savesThisRun") == before["save"]["savesThisRun"] + 1:
                self.confirm(before, "quit")
            else:
                # What the quit left in the store is not known: the next start is not compared.
                self.snap = None
                self.count("unconfirmed_quit")
            return
        if ending == "pause_kill":
            self.pause()
        elif ending == "kill_during":
            self.snap_kind = "lenient"
            secs = self.rng.choice([31, 65, 300, 1200])
            r.send_only("advance", seconds=secs)
            time.sleep(self.rng.uniform(0.0, 0.02 * secs))
            self.stats["killsDuring"] += 1
        r.kill()
        self.stats["kills"] += 1

    def play_soak(self, out_dir):
        first = True
        while self.game_seconds < self.hours * HOUR:
            try:
                self.session(first)
            except RunnerHung as e:
                self.hangs.append({"start": self.starts, "error": str(e)})
                if self.runner:
                    self.runner.kill()
                # What the hung command went on to save is not known: the next start is not
                # compared (the hang itself fails the soak).
                self.snap = None
                self.count("unconfirmed_hang")
            except RunnerDied as e:
                if self.runner and not self.runner.killed:
                    self.crashes.append({"start": self.starts, "error": str(e), "exit": e.returncode})
            first = False
            if self.early_copy is None and self.game_seconds >= HOUR:
                self.early_copy = os.path.join(out_dir, "island-early-%d" % self.seed)
                shutil.rmtree(self.early_copy, ignore_errors=True)
                shutil.copytree(self.dir, self.early_copy)
        # The last start, compared with the last confirmed save, and the formatter's largest names.
        last = self.start()
        if last is not None:
            self.sessions.append({"start": self.starts, "final": True, "mismatch": last})
        self.big_numbers()
        self.runner("app_quit")
        self.runner.wait_end()
        final = os.path.join(out_dir, "island-final-%d" % self.seed)
        shutil.rmtree(final, ignore_errors=True)
        shutil.copytree(self.dir, final)
        return final

    def big_numbers(self):
        """Balances pushed up to the formatter's largest names: every text stays a readable number."""
        checks = []
        for value in (9.99e5, 1.5e9, 2.5e15, 7.7e21, 1e27, 9.99e29):
            a = self.runner("set_economy", coins=value, gems=value, crowns=value, archPoints=value)
            self.runner("advance", seconds=0.5)
            st = self.runner.state()
            bad = bad_numbers(st)
            hud = st.get("hud", {})
            shown = {k: (hud.get(k) or {}).get("plain") for k in ("coins", "crowns", "gems")}
            for k, text in shown.items():
                # A counter reads as one number with at most a name ("7.7 sextillions", "999 O"),
                # the coins' also "/ cap"; the counter's box grows with it (looked at natively at
                # 780x1688: "7.7 sextillions/150" fits the top row).
                parts = text.replace("\ufffc", "").split("/") if isinstance(text, str) else []
                if not parts or any(not NUMBER_TEXT.match(p) for p in parts) or len(text) > 32:
                    bad.append("hud.%s=%r" % (k, text))
            checks.append({"value": value, "ok": a.get("ok", True) is not False, "shown": shown, "bad": bad})
        self.big = checks


def callgrind_frame(binary, data_dir, frames_seconds=5.0):
    """Instructions per idle frame of a stored island (callgrind, instrumentation on only while
    the frames run), and the tiles on it."""
    work = tempfile.mkdtemp(prefix="soak-cg-")
    data = os.path.join(work, "data")
    shutil.copytree(data_dir, data)
    out = os.path.join(work, "cg.out")
    args = ["valgrind", "--tool=callgrind", "--instr-atstart=no", "--callgrind-out-file=" + out, binary,
            "--data-dir", data, "--seed", "5"]
    proc = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)

    def ask(cmd, **f):
        req = dict(cmd=cmd, **f)
        proc.stdin.write((json.dumps(req) + "\n").encode())
        proc.stdin.flush()
        return json.loads(proc.stdout.readline())

    try:
        st = ask("state")
        tiles = len(st.get("economy", {}).get("hexTiles", []))
        for _ in range(400):
            st = ask("state")
            built = sum(1 for c in st.get("cells", []) if c.get("state") == "builded")
            if not st.get("laterParts", {}).get("splashShown") and built >= tiles + 1:
                break
            ask("advance", seconds=0.25)
        ask("advance", seconds=5.0)  # the welcome-back panel and the labels settle
        subprocess.run(["callgrind_control", "-i", "on", str(proc.pid)], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        a = ask("advance", seconds=frames_seconds)
        subprocess.run(["callgrind_control", "-i", "off", str(proc.pid)], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
        ask("app_quit")
        proc.stdin.close()
        proc.wait(timeout=600)
        total = None
        with open(out) as f:
            for line in f:
                if line.startswith("summary:") or line.startswith("totals:"):
                    total = int(line.split()[1])
        frames = a.get("frames_run") or 0
        return {"tiles": tiles, "frames": frames, "instructions": total,
                "perFrame": round(total / frames) if total and frames else None}
    finally:
        if proc.poll() is None:
            proc.kill()
        shutil.rmtree(work, ignore_errors=True)


def run_one(args):
    binary, seed, hours, out_dir, table_max = args
    work = tempfile.mkdtemp(prefix="soak-%d-" % seed)
    err = os.path.join(work, "stderr.txt")
    started = time.time()
    with open(os.path.join(out_dir, "decisions-%d.jsonl" % seed), "w") as log:
        soak = Soak(binary, seed, work, log, err, hours, table_max)
        final = None
        try:
            final = soak.play_soak(out_dir)
        except (RunnerHung, RunnerDied) as e:
            soak.hangs.append({"start": soak.starts, "error": "at the end: %s" % e})
        finally:
            if soak.runner and soak.runner.alive():
                soak.runner.kill()
    mism = [s["mismatch"] for s in soak.sessions if s.get("mismatch")]
    mism += [m for s in soak.sessions for m in s.get("midMismatches", [])]
    res = {"seed": seed, "hours": round(soak.game_seconds / HOUR, 2), "starts": soak.starts,
           "sessions": soak.sessions, "events": soak.events, "crashes": soak.crashes, "hangs": soak.hangs,
           "lost": mism, "stuck": soak.faults, "badNumbers": soak.bot.faults[:20] if soak.bot else [],
           "badNumberCount": len(soak.bot.faults) if soak.bot else 0, "bigNumbers": getattr(soak, "big", None),
           "stats": {k: v for k, v in soak.stats.items() if k != "mismatches"},
           "logFaults": log_faults(err),
           "wallSeconds": round(time.time() - started, 1), "finalCopy": final, "earlyCopy": soak.early_copy}
    shutil.rmtree(work, ignore_errors=True)
    return res


def summarise(results, binary):
    """The soak's figures, and the callgrind frame measurements of the early and the final island."""
    for r in results:
        cg = {}
        for key in ("earlyCopy", "finalCopy"):
            if r.get(key):
                cg[key.replace("Copy", "")] = callgrind_frame(binary, r[key])
        r["framesInstructions"] = cg
    return results


def report(results, path):
    lines = ["# The soak", "",
             "What happens to one island played for days of game time across many restarts: "
             "`tools/bot/soak.py` (see its header, and `tools/bot/README.md`). Made with:", "",
             "```sh", "/usr/bin/python3 tools/bot/soak.py --runner build/release/app/headless/orvale_game_runner \\",
             "    --hours %g --seeds %s --out docs/soak --report" % (
                 max(r["hours"] for r in results), " ".join(str(r["seed"]) for r in results)), "```", "",
             "| Seed | Game hours | Starts | Kills (during frames) | Quits | Confirmed saves | Crashes | Hangs | "
             "Lost or rolled back | Stuck | Bad numbers | Machine time |",
             "|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for r in results:
        s = r["stats"]
        lines.append("| %d | %.1f | %d | %d (%d) | %d | %d | %d | %d | %d | %d | %d | %.0f s |" % (
            r["seed"], r["hours"], r["starts"], s["kills"], s["killsDuring"], s["quits"], s["confirmed"],
            len(r["crashes"]), len(r["hangs"]), len(r["lost"]), len(r["stuck"]), r["badNumberCount"],
            r["wallSeconds"]))
    lines += ["", "Events per seed (soak events, and how sessions ended):", ""]
    for r in results:
        lines.append("- seed %d: %s" % (r["seed"], ", ".join("%s %d" % kv for kv in sorted(r["events"].items()))))
    lines += ["", "## Memory, save size and frame cost", "",
              "| Seed | Island | Tiles | Runner RSS after the load | Peak RSS of the session | Save on disk | "
              "CPU per idle frame (start → end of session) |", "|---|---|---|---|---|---|---|"]
    for r in results:
        ss = [s for s in r["sessions"] if not s.get("final")]
        for label, s in (("first session", ss[0] if ss else None), ("last session", ss[-1] if ss else None)):
            if not s:
                continue
            def us(v):
                return "%.1f µs" % (v * 1e6) if isinstance(v, (int, float)) else "–"
            lines.append("| %d | %s (game hour %.1f) | %d → %s | %s kB | %s kB | %s B | %s → %s |" % (
                r["seed"], label, s["gameHoursAtStart"], s["tiles"], s.get("tilesEnd"), s.get("rssStartKb"),
                s.get("rssPeakKb"), s.get("saveBytes"), us(s.get("cpuPerFrameStart")), us(s.get("cpuPerFrameEnd"))))
    lines += ["", "Instructions per idle frame (callgrind; a fresh runner loads the island, then 5 s of frames "
              "are counted):", "", "| Seed | Island | Tiles | Frames | Instructions per frame |", "|---|---|---|---|---|"]
    for r in results:
        for k, v in r.get("framesInstructions", {}).items():
            if v:
                lines.append("| %d | %s | %d | %d | %s |" % (r["seed"], k, v["tiles"], v["frames"],
                                                             "{:,}".format(v["perFrame"]).replace(",", " ")
                                                             if v["perFrame"] else "–"))
    lines += ["", "## The largest numbers", "",
              "Balances set to each value at the end of the soak; what the HUD shows:", "",
              "| Value | Coins | Crowns | Gems | Unreadable |", "|---|---|---|---|---|"]
    r0 = next((r for r in results if r.get("bigNumbers")), None)
    for c in (r0 or {}).get("bigNumbers") or []:
        sh = c["shown"]
        lines.append("| %g | %s | %s | %s | %s |" % (c["value"], sh.get("coins"), sh.get("crowns"), sh.get("gems"),
                                                    "; ".join(c["bad"]) or "none"))
    lines += ["", "## Every session", "", "`results.json` holds every session of every seed (tiles, memory, save "
              "size, the style played, how it ended, any comparison that failed)."]
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runner", required=True)
    ap.add_argument("--hours", type=float, default=72.0, help="game hours of each soak")
    ap.add_argument("--seeds", type=int, nargs="+", default=[1])
    ap.add_argument("--out", required=True)
    ap.add_argument("--report", action="store_true", help="write README.md (and measure frames with callgrind)")
    ap.add_argument("--table-max", type=float, default=5400.0,
                    help="the longest spell on the table in game seconds (a sanitized runner takes minutes for 90)")
    ap.add_argument("--min-starts", type=int, default=0,
                    help="fail unless every island was started again at least this often with a confirmed save")
    args = ap.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    binary = os.path.abspath(args.runner)
    jobs = [(binary, s, args.hours, os.path.abspath(args.out), args.table_max) for s in args.seeds]
    with multiprocessing.Pool(len(jobs)) as pool:
        results = pool.map(run_one, jobs)
    if args.report and shutil.which("valgrind"):
        results = summarise(results, binary)
    for r in results:
        for key in ("earlyCopy", "finalCopy"):
            if r.get(key):
                shutil.rmtree(r[key], ignore_errors=True)
                r[key] = os.path.basename(r[key])
    with open(os.path.join(args.out, "results.json"), "w") as f:
        json.dump(results, f, indent=1, sort_keys=True)
    if args.report:
        report(results, os.path.join(args.out, "README.md"))
    bad = sum(len(r["crashes"]) + len(r["hangs"]) + len(r["lost"]) + len(r["stuck"]) + r["badNumberCount"] +
              sum(len(c["bad"]) for c in (r.get("bigNumbers") or [])) for r in results)
    for r in results:
        # The soak proves it exercised its path: restarts that had a confirmed save to compare with.
        if r["starts"] < args.min_starts or r["stats"]["confirmed"] < 1 or r["stats"]["kills"] < 1:
            print("seed %d: only %d starts, %d confirmed saves, %d kills" % (
                r["seed"], r["starts"], r["stats"]["confirmed"], r["stats"]["kills"]))
            bad += 1
    for r in results:
        print("seed %d: %.1f game hours, %d starts, %d crashes, %d hangs, %d lost, %d stuck, %d bad numbers" % (
            r["seed"], r["hours"], r["starts"], len(r["crashes"]), len(r["hangs"]), len(r["lost"]), len(r["stuck"]),
            r["badNumberCount"]))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
