#!/usr/bin/env python3
"""A seeded bot that plays Orvale through orvale_game_runner's commands and state answer only.

It plays like a sensible player: buys the packs it can afford, unlocks and upgrades types, places
tiles where a group grows or closes (turning them to match), collects coin popups, builds banks
and tax collectors, takes level-ups, quests and offers, replaces a tile now and then and goes away
for a while. Every decision is logged as one JSON line. See tools/bot/README.md.

    python3 tools/bot/bot.py --runner build/release/app/headless/orvale_game_runner --seed 7 \
        --decisions 200 --log /tmp/bot.jsonl [--data-dir DIR] [--tutorial]
"""

import argparse
import json
import random
import re
import sys

sys.path.insert(0, __file__.rsplit("/", 1)[0])
from runner import Runner  # noqa: E402

BOARD_WIDTH = 50  # cells per row of the board
CASTLE = 1275
# Axial steps of edges 0..5 (south-east, south-west, west, north-west, north-east, east).
EDGE_STEPS = [(1, -1), (0, -1), (-1, 0), (-1, 1), (0, 1), (1, 0)]
SPRITE_CURRENCY = {6: "coins", 10: "crowns", 14: "gems", 15: "archPoints"}
SHOP = "Canvas/AddCardsPanel/Sheet"
PANEL_CLOSE = {
    "lvlUp": "Canvas/Windows/LevelUp/Card/Close",
    "quests": "Canvas/Windows/Quests/Card/Close",
    "settings": "Canvas/Windows/Settings/Card/Close",
    "ad": "Canvas/Windows/AD/Card/Close",
    "x2_ads": "Canvas/Windows/X2/Card/Close",
    "shop": "Canvas/Windows/Shop/Card/Close",
    "reward": "Canvas/Windows/Reward/Card/Claim",
    "welcome": "Canvas/WelcomePanel/Card/Collect",
    "addCards": SHOP + "/Close",
    "replacetile": "Canvas/ReplaceTilePanel/Sheet/Close",
}


def cell_xz(i):
    z = i // BOARD_WIDTH
    return i - z * BOARD_WIDTH - z // 2, z


def neighbour(i, edge):
    x, z = cell_xz(i)
    dx, dz = EDGE_STEPS[edge]
    x, z = x + dx, z + dz
    return x + z // 2 + z * BOARD_WIDTH


def parse_price(text):
    """'<sprite=6>1 000' -> ('coins', 1000.0); None when it cannot be read (e.g. 'TOO MUCH')."""
    if not isinstance(text, str):
        return None
    m = re.search(r"<sprite=(\d+)>", text)
    cur = SPRITE_CURRENCY.get(int(m.group(1))) if m else None
    plain = re.sub(r"<[^>]*>", "", text).replace("\u00a0", " ").strip()
    m = re.fullmatch(r"([0-9][0-9 ]*)(?:[.,]([0-9]+))?", plain)
    if not cur or not m:
        return None
    value = float(m.group(1).replace(" ", "") + ("." + m.group(2) if m.group(2) else ""))
    return cur, value


class Bot:
    """One game played through a Runner. `step()` takes one decision and logs it."""

    def __init__(self, runner, seed, log=None, game=0):
        self.r = runner
        self.seed = seed
        self.rng = random.Random(seed)
        self.log = log
        self.game = game
        self.steps = 0
        self.turn_sign = None  # +1 when a right turn moves edge values to the next edge index
        self.placed = 0
        self.st = None
        self.geometry_faults = 0
        self.bought = 0
        self.t = 0.0  # game seconds, from the answers of the commands that run frames
        self.spent = {"coins": 0.0, "crowns": 0.0, "gems": 0.0}  # what this bot paid, by currency
        self.currency = {}  # catalogue index -> currency of its packs, as the shop's price texts show it
        self.names = {}  # catalogue index -> title shown in the shop
        # How it places: "best" turns the tile to match most edges, "none" accepts it as it comes,
        # "random" turns it 0..5 times; the cell is the best ranked one or ("random") any buildable one.
        self.turning = "best"
        self.cell_pick = "best"
        self.cancel_chance = 0.05

    # ---- helpers ----
    def cmd(self, name, **fields):
        a = self.r(name, **fields)
        t = a.get("time")
        if isinstance(t, (int, float)):
            self.t = float(t)
        return a

    def paid(self, price_text, ok):
        """Counts what an accepted purchase cost (the price as the button showed it)."""
        p = parse_price(price_text)
        if ok and p is not None and p[0] in self.spent:
            self.spent[p[0]] += p[1]

    def learn_shop(self):
        """Remembers each entry's title and currency from the shop's buttons (the player's view)."""
        for b in self.st.get("shop", {}).get("basic", []) + self.st.get("shop", {}).get("special", []):
            p = parse_price(b.get("price"))
            if p is not None:
                self.currency[b["id"]] = p[0]
            if b.get("title"):
                self.names[b["id"]] = re.sub(r"<[^>]*>", "", b["title"]).strip()

    def refresh(self):
        self.st = self.r.state()
        return self.st

    def wait(self, seconds):
        return self.cmd("advance", seconds=seconds)

    def tap(self, path):
        return self.cmd("tap_widget", path=path)

    def numbers(self):
        st = self.st or {}
        e = st.get("economy", {})
        return {
            "coins": e.get("coins"),
            "crowns": e.get("crowns"),
            "gems": e.get("gems"),
            "archPoints": e.get("archPoints"),
            "tiles": len(e.get("hexTiles", [])),
            "cards": sum(c.get("nrOfCards", 0) for c in st.get("stack", {}).get("cards", [])),
            "saveCount": st.get("save", {}).get("saveCount"),
            "time": self.t,
        }

    def note(self, decision, **extra):
        self.steps += 1
        if self.log:
            rec = {"seed": self.seed, "game": self.game, "step": self.steps, "decision": decision}
            rec.update(self.numbers())
            rec.update(extra)
            self.log.write(json.dumps(rec, sort_keys=True) + "\n")
            self.log.flush()

    def balance(self, currency):
        return float(self.st["economy"].get(currency, 0) or 0)

    # ---- start ----
    def start_new_game(self, past_tutorial=True):
        self.cmd("new_game", past_tutorial=past_tutorial)
        self.wait(0.5)
        self.refresh()
        self.note("new_game", past_tutorial=past_tutorial)

    # ---- panels ----
    def close_panels(self):
        """Closes whatever panel is left open (a player's back taps)."""
        for _ in range(6):
            self.refresh()
            open_ = [p for p in self.st.get("panels", {}).get("open", []) if p != "splash"]
            if not open_:
                return
            name = open_[-1]
            path = PANEL_CLOSE.get(name)
            if path is None:
                return
            if name == "welcome" and self.st.get("welcome", {}).get("collectPath"):
                path = self.st["welcome"]["collectPath"]
            a = self.tap(path)
            self.wait(1.1 if a.get("ok") else 0.6)

    def finish_island(self):
        """A finished island: the won panel's accept, then the map's current island. True when
        this decision went to it."""
        island = (self.st or {}).get("map", {})
        if island.get("shown"):
            self.cmd("map_enter")
            self.wait(0.5)
            self.note("map_enter")
            return True
        if island.get("wonPanel", {}).get("open"):
            self.tap("Canvas/WonPanel/Card/Accept")
            self.wait(3.0)
            self.note("island_done", lvlsDone=self.refresh().get("map", {}).get("lvlsDone"))
            return True
        return False

    # ---- decisions ----
    def step(self):
        """One decision of a sensible player."""
        st = self.refresh()
        if st.get("laterParts", {}).get("splashShown"):
            self.wait(0.5)
            self.note("wait_splash")
            return
        if st.get("tutorial", {}).get("running"):
            return self.tutorial_step()
        if self.finish_island():
            return
        options = []
        popups = [p for p in st.get("coinPopups", []) if p.get("shown") and p.get("state") == "offering"]
        if popups and not self.st["economy"].get("coins", 0) >= self.st["economy"].get("coins_max", 1e300):
            options.append((5, self.collect_popups))
        if any(r.get("active") for r in st.get("hud", {}).get("resources", [])):
            options.append((4, self.level_up))
        if st.get("quest", {}).get("done"):
            options.append((4, self.collect_quest))
        cards = st.get("stack", {}).get("cards", [])
        if cards and self.balance("archPoints") >= 1:
            options.append((8, self.place_tile))
        econ = st.get("economy", {})
        cheapest = min((t["actualPrice"] for t in econ.get("types", [])[:12] if t.get("unlocked") == 1), default=1e300)
        can_buy = self.balance("coins") >= cheapest
        options.append(((4 if not cards else 1) if can_buy else 0.3, self.shop_basic))
        options.append((1, self.shop_special))
        hud_buttons = st.get("hud", {}).get("buttons", {})
        if hud_buttons.get("x2_rev_ad"):
            options.append((0.5, self.take_bonus))
        if hud_buttons.get("AD_archpoints") and self.balance("archPoints") < 5:
            options.append((2, self.take_archpoints))
        if len(st.get("economy", {}).get("hexTiles", [])) >= 3:
            options.append((0.4, self.replace_tile))
        options.append((0.7, self.idle))
        total = sum(w for w, _ in options)
        pick = self.rng.uniform(0, total)
        for w, fn in options:
            pick -= w
            if pick <= 0:
                break
        fn()

    def idle(self):
        secs = self.rng.choice([0.5, 1, 2, 3, 5, 10])
        self.wait(secs)
        self.refresh()
        self.note("idle", seconds=secs)

    def collect_popups(self):
        got = 0
        for p in self.st.get("coinPopups", []):
            if p.get("shown") and p.get("state") == "offering" and not p.get("automatic"):
                a = self.cmd("tap_popup", index=p["index"])
                got += 1 if a.get("ok") else 0
        self.wait(self.rng.choice([0.3, 1.0, 2.5]))
        self.refresh()
        self.note("collect_popups", tapped=got)

    def level_up(self):
        res = [r for r in self.st["hud"]["resources"] if r.get("active")]
        r = self.rng.choice(res)
        a = self.tap(r["path"])
        # The panel's offer button takes taps a second after it opens: a player reading the panel
        # sees it ready.
        self.wait(1.2)
        self.refresh()
        took = "none"
        if self.st.get("levelUp", {}).get("opened"):
            if self.rng.random() < 0.3 and self.st["levelUp"].get("offerReady"):
                a = self.tap("Canvas/Windows/LevelUp/Card/Offer")
                took = "offer"
                self.wait(1.1)
                self.claim_reward()
            else:
                a = self.tap("Canvas/Windows/LevelUp/Card/Collect")
                took = "collect"
            self.wait(2.0)
        self.close_panels()
        self.note("level_up", resource=r.get("id"), took=took, ok=a.get("ok"))

    def claim_reward(self):
        for _ in range(4):
            self.refresh()
            if "reward" not in self.st.get("panels", {}).get("open", []):
                return
            self.tap("Canvas/Windows/Reward/Card/Claim")
            self.wait(1.1)

    def collect_quest(self):
        a = self.tap("Canvas/HUD/Left/Quests")
        self.wait(0.8)
        b = self.tap("Canvas/Windows/Quests/Card/Collect")
        self.wait(2.0)
        self.close_panels()
        self.note("quest", opened=a.get("ok"), collected=b.get("ok"))

    def take_bonus(self):
        level = self.st.get("offers", {}).get("bonus", {}).get("level", 0)
        a = self.tap("Canvas/HUD/Left/X2")
        self.wait(1.2)
        b = self.tap("Canvas/Windows/X2/Card/Step%d/Button" % level) if a.get("ok") else {}
        self.wait(0.6)
        self.claim_reward()
        self.close_panels()
        self.note("bonus", step=level, ok=b.get("ok"))

    def take_archpoints(self):
        a = self.tap("Canvas/HUD/Right/AD")
        self.wait(1.2)
        b = self.tap("Canvas/Windows/AD/Card/Collect") if a.get("ok") else {}
        self.wait(0.6)
        self.claim_reward()
        self.wait(1.5)
        self.close_panels()
        self.note("archpoints_offer", ok=b.get("ok"))

    # ---- the tile shop ----
    def open_shop(self):
        self.cmd("dock_scroll")
        a = self.tap("Canvas/Dock/Content/AddTiles")
        self.wait(0.6)
        self.refresh()
        self.learn_shop()
        return a.get("ok") and self.st["shop"].get("open")

    def affordable(self, price_text):
        p = parse_price(price_text)
        return p is not None and self.balance(p[0]) >= p[1]

    def shop_basic(self):
        if not self.open_shop():
            self.close_panels()
            self.note("shop_closed")
            return
        buttons = self.st["shop"].get("basic", [])
        did = "nothing"
        what = None
        # Unlock a type now and then, upgrade sometimes, else buy the dearest affordable pack.
        unlockable = [b for b in buttons if b.get("unlockShown") and self.affordable(b.get("unlockPrice"))]
        upgradable = [b for b in buttons if b.get("upgradeShown") and b.get("unlocked")]
        packs = [b for b in buttons if b.get("unlocked") and not b.get("locked") and self.affordable(b.get("price"))]
        roll = self.rng.random()
        if unlockable and roll < 0.5:
            b = self.rng.choice(unlockable)
            self.cmd("shop_scroll_to", id=b["id"])
            a = self.tap(b["sidePath"])
            self.paid(b.get("unlockPrice"), a.get("ok"))
            did, what = ("unlock" if a.get("ok") else "unlock_refused"), b["id"]
            self.wait(0.6)
        elif upgradable and (roll < 0.6 if not packs else roll < 0.62):
            b = self.rng.choice(upgradable)
            self.cmd("shop_scroll_to", id=b["id"])
            a = self.tap(b["sidePath"])
            self.wait(0.7)
            self.refresh()
            did, what = "upgrade_view", b["id"]
            if self.st["shop"].get("upgradeView"):
                cards = [c for c in self.st["shop"]["upgrades"]["cards"] if self.affordable(c.get("price"))]
                if cards:
                    c = self.rng.choice(cards)
                    a = self.tap(c["path"])
                    self.paid(c.get("price"), a.get("ok"))
                    did = "upgrade" if a.get("ok") else "upgrade_refused"
                    self.wait(0.5)
                self.tap(SHOP + "/Upgrades/Back")
                self.wait(0.5)
        elif packs:
            packs.sort(key=lambda b: parse_price(b["price"])[1])
            b = packs[-1] if self.rng.random() < 0.6 else self.rng.choice(packs)
            self.cmd("shop_scroll_to", id=b["id"])
            a = self.tap(b["path"])
            self.paid(b.get("price"), a.get("ok"))
            did, what = ("buy_pack" if a.get("ok") else "buy_refused"), b["id"]
            self.bought += 1 if a.get("ok") else 0
            self.wait(1.2)
        self.close_panels()
        self.wait(0.3)
        self.refresh()
        self.note("shop_basic", did=did, type=what)

    def shop_special(self):
        if not self.open_shop():
            self.close_panels()
            self.note("shop_closed")
            return
        self.tap(SHOP + "/List/TabSpecial")
        self.wait(0.6)
        self.refresh()
        buttons = self.st["shop"].get("special", [])
        ok = [b for b in buttons if not b.get("locked") and self.affordable(b.get("price"))]
        did, what = "nothing", None
        if ok:
            b = self.rng.choice(ok)
            self.cmd("shop_scroll_to", id=b["id"])
            a = self.tap(b["path"])
            self.paid(b.get("price"), a.get("ok"))
            did, what = ("buy_special" if a.get("ok") else "buy_refused"), b["id"]
            self.wait(1.2)
        self.refresh()
        if self.st["shop"].get("open"):
            self.tap(SHOP + "/List/TabBasic")
            self.wait(0.3)
        self.close_panels()
        self.wait(0.3)
        self.refresh()
        self.note("shop_special", did=did, type=what)

    # ---- placing ----
    def facing(self, cells, index, edge):
        """The edge value facing `edge` of cell `index` (0: nothing built there)."""
        c = cells.get(neighbour(index, edge))
        if not c or c.get("state") != "builded":
            return 0
        return c["nodes_values"][(edge + 3) % 6]

    @staticmethod
    def score(values, facing):
        s = 0
        for v, f in zip(values, facing):
            if f == 0:
                continue
            if v > 0 and f == v:
                s += 3
            elif v > 0 and f != v:
                s -= 2
            elif v == -1 and f > 0:
                s -= 2
        return s

    def rotated(self, values, k):
        # k right turns
        if self.turn_sign is None:
            return values
        return [values[(e - self.turn_sign * k) % 6] for e in range(6)]

    def place_tile(self):
        st = self.st
        cards = st["stack"]["cards"]
        weights = [max(1, c.get("nrOfCards", 1)) for c in cards]
        card = self.rng.choices(cards, weights)[0]
        self.cmd("dock_scroll", card=card["id"])
        a = self.tap(card["path"])
        self.wait(0.2)
        if not a.get("ok"):
            self.refresh()
            self.note("pick_refused", card=card["id"], error=a.get("error"))
            self.close_panels()
            return
        self.refresh()
        cells = {c["index"]: c for c in self.st["cells"]}
        free = [i for i, c in cells.items() if c["state"] == "canBuild" and not c.get("hasTile")]
        if not free:
            self.tap("Canvas/BuildButtons/Cancel")
            self.note("no_free_cell")
            return
        kind = card["groupNr"] + 1
        # Cells where a neighbour's open edge of this kind faces: the group grows or closes there.
        def pre(i):
            f = [self.facing(cells, i, e) for e in range(6)]
            return sum(1 for v in f if v == kind) * 3 + sum(1 for v in f if v != 0) * 0.5
        if self.cell_pick == "random":
            target = self.rng.choice(sorted(free))
        else:
            ranked = sorted(free, key=lambda i: (pre(i), self.rng.random()), reverse=True)
            target = ranked[0] if self.rng.random() < 0.8 else self.rng.choice(ranked[: max(1, len(ranked) // 2)])
        t = self.cmd("tap_cell", index=target)
        self.wait(0.5)
        self.refresh()
        ctl = self.st["controller"]
        if not ctl.get("tileStanding"):
            self.note("place_failed", cell=target, tap=t.get("ok"), error=t.get("error"))
            self.tap("Canvas/BuildButtons/Cancel")
            self.wait(1.1)
            self.close_panels()
            return
        cells = {c["index"]: c for c in self.st["cells"]}
        values = cells[target]["nodes_values"]
        facing = [self.facing(cells, target, e) for e in range(6)]
        self.check_geometry(target, facing)
        turns = 0
        if self.turn_sign is None and self.turning == "best":
            self.tap("Canvas/BuildButtons/Right")
            self.wait(0.45)
            self.refresh()
            after = {c["index"]: c for c in self.st["cells"]}[target]["nodes_values"]
            turns = 1
            if after == values:
                self.turn_sign = 0
            elif after == [values[(e - 1) % 6] for e in range(6)]:
                self.turn_sign = 1
            elif after == [values[(e + 1) % 6] for e in range(6)]:
                self.turn_sign = -1
            values = after
        best_k = 0
        if self.turning == "random":
            best_k = self.rng.randrange(6)
            for _ in range(best_k):
                self.tap("Canvas/BuildButtons/Right")
                self.wait(0.45)
        elif self.turn_sign and self.turning == "best":
            scores = [self.score(self.rotated(values, k), facing) for k in range(6)]
            best = max(scores)
            best_k = self.rng.choice([k for k in range(6) if scores[k] == best])
            for _ in range(best_k):
                self.tap("Canvas/BuildButtons/Right")
                self.wait(0.45)
        self.wait(0.2)
        cancel = self.rng.random() < self.cancel_chance
        if cancel:
            self.tap("Canvas/BuildButtons/Cancel")
            self.wait(1.1)
            self.refresh()
            self.note("place_cancelled", cell=target, card=card["id"])
            return
        acc = self.tap("Canvas/BuildButtons/Accept")
        self.wait(1.1)
        self.refresh()
        if acc.get("ok"):
            self.placed += 1
        self.note("place", cell=target, card=card["id"], kind=kind, turns=turns + best_k, accepted=acc.get("ok"),
                  score=self.score(self.rotated(values, best_k), facing))

    def check_geometry(self, target, facing):
        """The registry's `hasNeigbour` must be what this bot computes as facing (else its moves are blind)."""
        for n in self.st.get("nodes", []):
            if n["hexIndex"] == target and n["posInHex"] in range(6):
                if n["hasNeigbour"] != facing[n["posInHex"]]:
                    self.geometry_faults += 1

    def replace_tile(self):
        tiles = [c["index"] for c in self.st["cells"] if c["state"] == "builded" and c["index"] != CASTLE]
        if not tiles:
            return self.idle()
        cell = self.rng.choice(tiles)
        self.cmd("long_press_cell", index=cell)
        self.wait(0.6)
        self.refresh()
        rp = self.st.get("replacePanel", {})
        did = "no_panel"
        if rp.get("open"):
            if rp.get("buttonActive") and self.rng.random() < 0.7:
                a = self.tap("Canvas/ReplaceTilePanel/Sheet/Confirm")
                if a.get("ok"):
                    self.spent["gems"] += float(rp.get("price") or 0)
                did = "confirm" if a.get("ok") else "confirm_refused"
                self.wait(1.1)
            else:
                self.tap("Canvas/ReplaceTilePanel/Sheet/Close")
                did = "declined"
                self.wait(0.6)
        self.refresh()
        if self.st["controller"].get("replaceMode") or self.st["controller"].get("placedTileMode"):
            # The lifted tile is put down again as a placement: accept it where it stands.
            self.wait(0.5)
            self.tap("Canvas/BuildButtons/Accept")
            self.wait(1.1)
            self.refresh()
        self.close_panels()
        self.note("replace", cell=cell, did=did)

    # ---- away ----
    def go_away(self, seconds):
        """The phone is put away: pause, the wall clock moves on, resume."""
        p = self.cmd("pause")
        self.cmd("wall_clock", advanceSeconds=seconds)
        r = self.cmd("resume")
        self.wait(1.0)
        self.refresh()
        self.close_panels()
        self.note("away", seconds=seconds, pause_save=p.get("lastSaveResult"), resume=r.get("ok"))
        return p

    # ---- the first-run tutorial ----
    def tutorial_step(self):
        t = self.st["tutorial"]
        cell_for_step = {4: 1225, 7: 1175}
        did = "wait"
        if t.get("okShown"):
            a = self.tap("Canvas/Tutorial/TextBox/OK")
            did = "ok" if a.get("ok") else "ok_refused"
            self.wait(0.6)
        else:
            gates = [g for g in t.get("gates", []) if g.get("open") and g.get("shown")]
            ctl = self.st["controller"]
            nr = t.get("tutNr")
            if ctl.get("tileStanding"):
                # The step's own build button: the tour asks for turns before it lets accept.
                open_paths = {g["path"] for g in gates}
                path = next((p for p in ("Canvas/BuildButtons/Right", "Canvas/BuildButtons/Left",
                                         "Canvas/BuildButtons/Accept") if p in open_paths),
                            "Canvas/BuildButtons/Accept")
                self.tap(path)
                did = path.rsplit("/", 1)[1].lower()
                self.wait(1.1 if did == "accept" else 0.5)
            elif any(p.get("shown") and p.get("state") == "offering" for p in self.st.get("coinPopups", [])):
                p = next(p for p in self.st["coinPopups"] if p.get("shown") and p.get("state") == "offering")
                self.cmd("tap_popup", index=p["index"])
                did = "popup"
                self.wait(2.5)
            elif ctl.get("buildingMode") and nr in cell_for_step:
                self.cmd("tap_cell", index=cell_for_step[nr])
                did = "tap_cell"
                self.wait(0.6)
            elif gates:
                g = self.rng.choice(gates)
                path = g["path"]
                if path.endswith("AddTiles"):
                    self.cmd("dock_scroll")
                a = self.tap(path)
                did = "gate " + path
                self.wait(0.8)
                self.refresh()
                if self.st["shop"].get("open"):
                    for b in self.st["shop"].get("basic", []):
                        if b.get("unlocked"):
                            self.tap(b["path"])
                            self.wait(1.2)
                            break
            else:
                cards = self.st["stack"]["cards"]
                if cards:
                    self.cmd("dock_scroll", card=cards[0]["id"])
                    self.tap(cards[0]["path"])
                    did = "card"
                self.wait(0.6)
        self.refresh()
        self.note("tutorial", did=did, tutNr=t.get("tutNr"))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runner", required=True, help="path of orvale_game_runner")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--decisions", type=int, default=200)
    ap.add_argument("--log", default="-", help="decision log (JSON lines); '-' for stdout")
    ap.add_argument("--data-dir", default=None, help="the game's save folder (default: a store in memory)")
    ap.add_argument("--tutorial", action="store_true", help="play the first-run tutorial instead of skipping it")
    args = ap.parse_args(argv)
    log = sys.stdout if args.log == "-" else open(args.log, "w")
    r = Runner(args.runner, data_dir=args.data_dir, seed=args.seed)
    bot = Bot(r, args.seed, log)
    bot.start_new_game(past_tutorial=not args.tutorial)
    for _ in range(args.decisions):
        bot.step()
    q = r("app_quit")
    r.wait_end()
    bot.note("quit", result=q.get("lastSaveResult"))
    print(json.dumps({"seed": args.seed, "decisions": bot.steps, "placed": bot.placed,
                      "geometryFaults": bot.geometry_faults, **bot.numbers()}), file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())
