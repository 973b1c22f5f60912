#!/usr/bin/env python3
"""Players of four styles, each a seeded bot that plays through the runner's taps, and one game of
each played to a length of game time, with what a pacing report needs logged at every decision.

- `sensible`: the bot of bot.py (buys, places turning tiles to match, collects, takes offers) that
  waits a while when there is nothing worth doing;
- `hurried`: never waits longer than the game makes it, taps everything it can: every popup, the
  cheapest pack, every unlock, upgrade and offer; places at once without turning;
- `patient`: short sessions of a few careful moves, then the phone lies on the table (minutes of
  game time) or is put away for hours (pause, the wall clock moves on, resume);
- `careless`: random legal taps: a random card on a random cell turned at random, random shop
  buttons and panels, random replacements.

    python3 tools/bot/styles.py --runner build/release/app/headless/orvale_game_runner \
        --style hurried --seed 3 --minutes 30 --log /tmp/hurried.jsonl

Every decision is one JSON line: the bot's own fields (see bot.py) and what it saw that matters:
`t` (game seconds), `away` (wall-clock seconds spent away), balances, `coins_max`, `capped`,
popups by state, special tiles, unlocked types, levels, `earned` / `earnedOffline` (coins
received, counted as balance change plus what the bot paid), and `stuck` when the player has no
way forward.
"""

import argparse
import json
import math
import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bot import PANEL_CLOSE, SHOP, Bot, parse_price  # noqa: E402
from compare import compare  # noqa: E402
from runner import Runner, RunnerDied, RunnerHung  # noqa: E402

STYLES = ("sensible", "hurried", "patient", "careless")
DAY = 86400.0
BAD_TEXT = re.compile(r"nan|inf", re.IGNORECASE)
HUD_PANELS = [("Canvas/HUD/Left/Quests", "quests"), ("Canvas/HUD/Top/Settings", "settings"),
              ("Canvas/HUD/Left/X2", "x2_ads"), ("Canvas/HUD/Right/AD", "ad"), ("Canvas/HUD/Right/Shop", "shop")]


def finite(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool) and math.isfinite(v)


def bad_numbers(st):
    """Balances that are not finite numbers and shown texts that read as NaN or infinity."""
    bad = []
    e = st.get("economy") or {}
    if st.get("map", {}).get("shown") or "types" not in e:
        return bad  # the map's scene: no island, no balances on screen
    for k in ("coins", "coins_max", "crowns", "gems", "archPoints", "coinsPerMin"):
        if not finite(e.get(k)):
            bad.append("economy.%s=%r" % (k, e.get(k)))
    for i, v in enumerate(e.get("resources", [])):
        if not finite(v):
            bad.append("economy.resources[%d]=%r" % (i, v))
    for t in e.get("types", []):
        for k in ("actualPrice", "actualProd"):
            if not finite(t.get(k)):
                bad.append("economy.types[%s].%s=%r" % (t.get("id"), k, t.get(k)))
    texts = []
    hud = st.get("hud", {})
    for k in ("coins", "crowns", "gems"):
        texts.append(("hud.%s" % k, hud.get(k, {}).get("plain")))
    for r in hud.get("resources", []):
        texts.append(("hud.resources[%s]" % r.get("id"), r.get("text_value")))
    for lab in st.get("labels", []):
        texts.append(("labels[%s]" % lab.get("groupNr"), lab.get("text")))
    for p in st.get("coinPopups", []):
        texts.append(("coinPopups[%s]" % p.get("index"), p.get("text")))
        if not finite(p.get("amount")):
            bad.append("coinPopups[%s].amount=%r" % (p.get("index"), p.get("amount")))
    for name, text in texts:
        if text is None:
            continue
        if not isinstance(text, str) or BAD_TEXT.search(re.sub(r"<[^>]*>", "", text)):
            bad.append("%s=%r" % (name, text))
    return bad


class Player(Bot):
    """A Bot with the pacing observations; subclasses are the styles."""

    style = "sensible"

    def __init__(self, runner, seed, log=None, game=0):
        super().__init__(runner, seed, log, game)
        self.away = 0.0
        self.earned = 0.0
        self.earned_offline = 0.0
        self._last_coins = None
        self._last_spent = 0.0
        self.stuck = None
        self.ever_closed = False
        self.faults = []  # non-finite balances or texts seen
        self.counts = {"quests": 0, "levelCollect": 0, "levelOffer": 0, "bonusSteps": 0,
                       "archOffers": 0, "welcomeCollect": 0, "welcomeOffer": 0, "welcomeEmpty": 0}

    # ---- what is logged ----
    def numbers(self):
        rec = super().numbers()
        st = self.st or {}
        e = st.get("economy", {})
        coins = e.get("coins")
        if finite(coins):
            if self._last_coins is not None:
                self.earned += (coins - self._last_coins) + (self.spent["coins"] - self._last_spent)
            self._last_coins = coins
            self._last_spent = self.spent["coins"]
        popups = st.get("coinPopups", [])
        states = {}
        for p in popups:
            states[p.get("state")] = states.get(p.get("state"), 0) + 1
        cmax = e.get("coins_max")
        rec.update({
            "style": self.style, "t": round(self.t, 2), "away": self.away,
            "coins_max": cmax, "capped": bool(finite(coins) and finite(cmax) and coins >= cmax),
            "popups": len(popups), "offering": states.get("offering", 0), "waiting": states.get("waiting_for_cap", 0),
            "producing": states.get("producing", 0), "ended": states.get("ended", 0),
            "banks": e.get("builded_banks"), "taxCollectors": e.get("builded_tax_collectors"),
            "towers": e.get("builded_archTowers"),
            "unlocked": [t["id"] for t in e.get("types", []) if t.get("unlocked") == 1],
            "levels": sum(e.get("resources_targets_lvls", []) or [0]),
            "questLevels": self.quest_levels(st), "coinsPerMin": e.get("coinsPerMin"),
            "x2": st.get("offers", {}).get("bonus", {}).get("multiplier"),
            "earned": round(self.earned, 3), "earnedOffline": round(self.earned_offline, 3),
            "packs": sum(t.get("buyedPacks", 0) for t in e.get("types", [])),
        })
        return rec

    @staticmethod
    def quest_levels(st):
        lv = st.get("quest", {}).get("levels", {})
        return sum(sum(lv.get(k, []) or [0]) for k in ("buildGroupOfSize", "achieveRes", "buildNrOfGroups")) + \
            int(lv.get("unlockTile", 0) or 0)

    def note(self, decision, **extra):
        if self.st is not None:
            bad = bad_numbers(self.st)
            if bad:
                self.faults.append({"t": self.t, "decision": decision, "bad": bad[:8]})
                extra["badNumbers"] = bad[:8]
        self.count(decision, extra)
        super().note(decision, **extra)

    def count(self, decision, extra):
        """Offer and level-up take-up, from the decisions' own results."""
        c = self.counts
        if decision == "level_up":
            if extra.get("took") == "offer":
                c["levelOffer"] += 1
            elif extra.get("took") == "collect":
                c["levelCollect"] += 1
        elif decision == "bonus" and extra.get("ok"):
            c["bonusSteps"] += 1
        elif decision == "archpoints_offer" and extra.get("ok"):
            c["archOffers"] += 1
        elif decision == "quest" and extra.get("collected"):
            c["quests"] += 1

    # ---- stuck ----
    def ways_forward(self, st):
        """What lets this player go on (empty: stuck). Read from what the screen shows."""
        e = st.get("economy", {})
        ways = []
        panels = st.get("panels", {}).get("open", [])
        if "welcome" in panels or "reward" in panels:
            ways.append("a panel pays")
        rp = st.get("rewardPieces", {})
        if rp.get("flying") or (rp.get("pendingAmount") or 0) > 0:
            ways.append("rewards in the air")
        if any(p.get("state") in ("offering", "producing", "waiting_for_cap") for p in st.get("coinPopups", [])):
            ways.append("coin popups")
        if st.get("quest", {}).get("done"):
            ways.append("a quest to collect")
        cards = st.get("stack", {}).get("cards", [])
        bal = {"coins": e.get("coins", 0) or 0, "crowns": e.get("crowns", 0) or 0, "gems": e.get("gems", 0) or 0}
        shop_buttons = {b["id"]: b for b in st.get("shop", {}).get("basic", []) + st.get("shop", {}).get("special", [])}
        for t in e.get("types", []):
            b = shop_buttons.get(t["id"])
            sellable = t.get("unlocked") == 1 or (b is not None and b.get("unlocked") and not b.get("locked"))
            cur = self.currency.get(t["id"], "coins" if t["id"] < 12 else None)
            if sellable and cur in ("coins", "gems") and bal[cur] >= (t.get("actualPrice") or 0):
                ways.append("a pack to buy (%d)" % t["id"])
                break
        if cards:
            if (e.get("archPoints") or 0) >= 1:
                ways.append("cards to place")
            if st.get("hud", {}).get("buttons", {}).get("AD_archpoints"):
                ways.append("the arch-points offer")
            tower = next((i for i, n in self.names.items() if "Tower" in n), None)
            if tower is not None and any(c.get("groupNr") == tower for c in cards):
                ways.append("a tower card")
        rep = st.get("replacePanel", {})
        built = [c for c in st.get("cells", []) if c.get("state") == "builded" and c.get("index") != 1275]
        if built and bal["gems"] >= (rep.get("price") or 5):
            ways.append("a tile to take back")
        if st.get("hud", {}).get("buttons", {}).get("shop"):
            packs = st.get("offers", {}).get("shop", {}).get("packs", [])
            if not packs or any(bal["gems"] >= (p.get("price") or 0) for p in packs):
                ways.append("the coin shop")
        return ways

    def check_stuck(self):
        """True (and logged once) when nothing lets the player go on, also after a look at the shop.
        `kind` "early": no group was ever closed (no coin popup ever stood on the board)."""
        if self.st.get("coinPopups"):
            self.ever_closed = True
        if self.stuck is not None or self.ways_forward(self.st):
            return self.stuck is not None
        self.wait(5.0)
        if self.open_shop():
            self.tap(SHOP + "/List/TabSpecial")
            self.wait(0.6)
            self.refresh()
            self.learn_shop()
        self.close_panels()
        self.refresh()
        if self.ways_forward(self.st):
            return False
        e = self.st["economy"]
        self.stuck = {"t": self.t, "kind": "late" if self.ever_closed else "early", "away": self.away, "coins": e.get("coins"), "coins_max": e.get("coins_max"),
                      "gems": e.get("gems"), "crowns": e.get("crowns"), "archPoints": e.get("archPoints"),
                      "cards": sum(c.get("nrOfCards", 0) for c in self.st["stack"]["cards"]),
                      "tiles": len(e.get("hexTiles", [])),
                      "prices": {t["id"]: [t.get("unlocked"), t.get("actualPrice"), self.currency.get(t["id"])]
                                 for t in e.get("types", [])[:16]},
                      "popups": [[p.get("type"), p.get("state"), p.get("amount")] for p in self.st["coinPopups"]],
                      "hudButtons": self.st["hud"].get("buttons"), "panels": self.st["panels"].get("open")}
        self.note("stuck", **{"state": self.stuck})
        return True

    # ---- time away ----
    def go_away_for(self, seconds):
        """Pause, the wall clock moves on, resume; the welcome-back panel is read, then collected."""
        p = self.cmd("pause")
        self.cmd("wall_clock", advanceSeconds=seconds)
        self.away += seconds
        r = self.cmd("resume")
        st = self.refresh()
        for _ in range(200):
            if not st.get("laterParts", {}).get("splashShown") and st.get("panels", {}).get("hidesPending", 0) == 0:
                break
            self.wait(0.25)
            st = self.refresh()
        self.wait(0.5)
        st = self.refresh()
        w = st.get("welcome", {})
        took = "none"
        coins = self.balance("coins")
        if w.get("open"):
            if (w.get("reward") or 0) <= 0:
                self.counts["welcomeEmpty"] += 1
            if w.get("offerShown") and (w.get("reward") or 0) > 0 and self.rng.random() < self.welcome_offer:
                self.wait(1.1)  # the offer button takes taps a second after the panel opens
                a = self.tap(w.get("offerPath", "Canvas/WelcomePanel/Card/Offer"))
                took = "offer" if a.get("ok") else "offer_refused"
                self.wait(1.1)
                self.claim_reward()
                self.counts["welcomeOffer"] += 1 if a.get("ok") else 0
            else:
                a = self.tap(w.get("collectPath", "Canvas/WelcomePanel/Card/Collect"))
                took = "collect" if a.get("ok") else "collect_refused"
                self.counts["welcomeCollect"] += 1 if a.get("ok") else 0
            self.wait(3.0)  # the coins fly to the counter
        self.close_panels()
        self.refresh()
        got = max(0.0, self.balance("coins") - coins)
        self.earned_offline += got
        self.note("away", seconds=seconds, pause_save=p.get("lastSaveResult"), resume=r.get("ok"),
                  welcome=bool(w.get("open")), welcomeReward=w.get("reward"), welcomeAll=w.get("reward_all"),
                  took=took, offline=got)

    welcome_offer = 0.5

    # ---- a decision ----
    def decide(self):
        Bot.step(self)

    def take(self):
        """One decision; False when the game cannot go on (stuck)."""
        self.refresh()
        if self.finish_island():
            return True
        if self.check_stuck():
            return False
        self.decide()
        return True


class Sensible(Player):
    style = "sensible"

    def decide(self):
        st = self.st
        e = st.get("economy", {})
        offering = any(p.get("shown") and p.get("state") == "offering" and not p.get("automatic")
                       for p in st.get("coinPopups", []))
        capped = (e.get("coins") or 0) >= (e.get("coins_max") or 1e300)
        cards = st.get("stack", {}).get("cards", [])
        busy = (offering and not capped) or st.get("quest", {}).get("done") or \
            any(r.get("active") for r in st.get("hud", {}).get("resources", [])) or \
            (cards and self.balance("archPoints") >= 1) or st.get("shop", {}).get("exMark")
        if not busy and self.rng.random() < 0.8:
            secs = self.rng.choice([3, 5, 10, 20, 30, 60])
            self.wait(secs)
            self.refresh()
            self.note("wait", seconds=secs)
            return
        Bot.step(self)


class Hurried(Player):
    style = "hurried"
    welcome_offer = 1.0

    def __init__(self, *a, **k):
        super().__init__(*a, **k)
        self.turning = "none"
        self.cancel_chance = 0.0
        self.shop_wait = 0

    def decide(self):
        st = self.st
        if st.get("laterParts", {}).get("splashShown"):
            self.wait(0.25)
            self.note("wait_splash")
            return
        open_ = [p for p in st.get("panels", {}).get("open", []) if p != "splash"]
        if open_:
            self.close_panels()
            self.note("close_panels", panels=open_)
            return
        e = st["economy"]
        capped = (e.get("coins") or 0) >= (e.get("coins_max") or 1e300)
        popups = [p for p in st.get("coinPopups", []) if p.get("shown") and p.get("state") == "offering"
                  and not p.get("automatic")]
        if popups and not capped:
            got = 0
            for p in popups:
                got += 1 if self.cmd("tap_popup", index=p["index"]).get("ok") else 0
            self.wait(0.2)
            self.refresh()
            self.note("collect_popups", tapped=got)
            return
        if any(r.get("active") for r in st.get("hud", {}).get("resources", [])):
            return self.level_up_now()
        if st.get("quest", {}).get("done"):
            return self.collect_quest()
        hb = st.get("hud", {}).get("buttons", {})
        # The offer's button is set up when its panel opens (the state says "ready" only then).
        if hb.get("AD_archpoints") and self.balance("archPoints") < 10:
            return self.take_archpoints()
        if hb.get("x2_rev_ad") and not st.get("offers", {}).get("bonus", {}).get("running"):
            return self.take_bonus()
        if st["stack"]["cards"] and self.balance("archPoints") >= 1:
            return self.place_tile()
        self.shop_wait -= 1
        # The shop's mark shows when the coins cover any price (a gem price too): after a visit
        # that found nothing, the mark alone does not bring it back for a while.
        if self.shop_wait <= 0 and (st.get("shop", {}).get("exMark") or not st["stack"]["cards"]):
            return self.shop_anything()
        # Nothing to tap: the shortest wait for the next popup.
        left = [p.get("coolDown", 3) for p in st.get("coinPopups", []) if p.get("state") == "producing"]
        secs = min([max(0.5, c + 0.2) for c in left] + [3.2])
        self.wait(secs)
        self.refresh()
        self.note("wait", seconds=secs)

    def level_up_now(self):
        res = [r for r in self.st["hud"]["resources"] if r.get("active")]
        r = res[0]
        self.tap(r["path"])
        self.wait(0.8)
        self.refresh()
        took = "none"
        if self.st.get("levelUp", {}).get("opened"):
            if self.st["levelUp"].get("offerReady"):
                a = self.tap("Canvas/Windows/LevelUp/Card/Offer")
                took = "offer" if a.get("ok") else "offer_refused"
                self.wait(1.1)
                self.claim_reward()
            if took != "offer":
                a = self.tap("Canvas/Windows/LevelUp/Card/Collect")
                took = "collect" if a.get("ok") else "collect_refused"
            self.wait(1.0)
        self.close_panels()
        self.note("level_up", resource=r.get("id"), took=took)

    def shop_anything(self):
        """Unlock, a special tile, the cheapest pack, else an upgrade: whatever is affordable first."""
        if not self.open_shop():
            self.close_panels()
            self.note("shop_closed")
            return
        did, what = "nothing", None
        basic = self.st["shop"].get("basic", [])
        unlock = [b for b in basic if b.get("unlockShown") and self.affordable(b.get("unlockPrice"))]
        packs = sorted((b for b in basic if b.get("unlocked") and not b.get("locked") and self.affordable(b.get("price"))),
                       key=lambda b: parse_price(b["price"])[1])
        # What the basic tab (the one the shop opens on) offers first, then the special tab.
        if unlock:
            b = unlock[0]
            self.cmd("shop_scroll_to", id=b["id"])
            a = self.tap(b["sidePath"])
            self.paid(b.get("unlockPrice"), a.get("ok"))
            did, what = ("unlock" if a.get("ok") else "unlock_refused"), b["id"]
            self.wait(0.6)
        elif packs and (not self.st["stack"]["cards"] or self.rng.random() < 0.7):
            b = packs[0]
            self.cmd("shop_scroll_to", id=b["id"])
            a = self.tap(b["path"])
            self.paid(b.get("price"), a.get("ok"))
            self.bought += 1 if a.get("ok") else 0
            did, what = ("buy_pack" if a.get("ok") else "buy_refused"), b["id"]
            self.wait(1.2)
        else:
            self.tap(SHOP + "/List/TabSpecial")
            self.wait(0.6)
            self.refresh()
            self.learn_shop()
            special = [b for b in self.st["shop"].get("special", []) if not b.get("locked")
                       and self.affordable(b.get("price"))]
            if special:
                b = self.rng.choice(special)
                self.cmd("shop_scroll_to", id=b["id"])
                a = self.tap(b["path"])
                self.paid(b.get("price"), a.get("ok"))
                did, what = ("buy_special" if a.get("ok") else "buy_refused"), b["id"]
                self.wait(1.2)
            else:
                self.tap(SHOP + "/List/TabBasic")
                self.wait(0.3)
                did, what = self.try_upgrade(basic)
        self.close_panels()
        self.refresh()
        self.shop_wait = 8 if did == "nothing" else 0
        self.note("shop", did=did, type=what)

    def try_upgrade(self, basic):
        for b in [b for b in basic if b.get("upgradeShown") and b.get("unlocked")]:
            self.cmd("shop_scroll_to", id=b["id"])
            self.tap(b["sidePath"])
            self.wait(0.7)
            self.refresh()
            if not self.st["shop"].get("upgradeView"):
                continue
            cards = [c for c in self.st["shop"]["upgrades"]["cards"] if self.affordable(c.get("price"))]
            did = None
            if cards:
                c = min(cards, key=lambda c: parse_price(c["price"])[1])
                a = self.tap(c["path"])
                self.paid(c.get("price"), a.get("ok"))
                did = "upgrade" if a.get("ok") else "upgrade_refused"
                self.wait(0.5)
            self.tap(SHOP + "/Upgrades/Back")
            self.wait(0.6)
            if did:
                return did, b["id"]
        return "nothing", None


class Patient(Player):
    style = "patient"
    welcome_offer = 0.3

    def __init__(self, *a, **k):
        super().__init__(*a, **k)
        self.session = 0
        self.placed_in_session = 0

    def decide(self):
        st = self.st
        if self.session <= 0:
            self.session = self.rng.randint(3, 8)
            self.placed_in_session = 0
        self.session -= 1
        if self.session == 0:
            return self.leave()
        e = st["economy"]
        capped = (e.get("coins") or 0) >= (e.get("coins_max") or 1e300)
        if any(p.get("shown") and p.get("state") == "offering" and not p.get("automatic")
               for p in st.get("coinPopups", [])) and not capped and self.rng.random() < 0.7:
            return self.collect_popups()
        if any(r.get("active") for r in st.get("hud", {}).get("resources", [])):
            return self.level_up()
        if st.get("quest", {}).get("done"):
            return self.collect_quest()
        cards = st["stack"]["cards"]
        if cards and self.balance("archPoints") >= 1 and self.placed_in_session < 2:
            self.placed_in_session += 1
            return self.place_tile()
        if not cards or self.rng.random() < 0.3:
            return self.shop_basic() if self.rng.random() < 0.7 else self.shop_special()
        if st.get("hud", {}).get("buttons", {}).get("AD_archpoints") and self.balance("archPoints") < 3:
            return self.take_archpoints()
        return self.idle()

    def leave(self):
        if self.rng.random() < 0.5:
            return self.go_away_for(self.rng.choice([1, 2, 3, 4, 6, 8]) * 3600.0)
        secs = self.rng.choice([2, 5, 10, 20]) * 60.0  # the phone lies on the table, the game running
        self.wait(secs)
        self.refresh()
        self.note("wait", seconds=secs)


class Careless(Player):
    style = "careless"

    def __init__(self, *a, **k):
        super().__init__(*a, **k)
        self.turning = "random"
        self.cell_pick = "random"
        self.cancel_chance = 0.15

    def decide(self):
        st = self.st
        acts = [self.idle_random, self.random_hud_panel, self.random_shop_tap]
        if st.get("stack", {}).get("cards"):
            acts += [self.place_tile] * 3
        if any(p.get("shown") and p.get("state") == "offering" for p in st.get("coinPopups", [])):
            acts += [self.random_popup] * 2
        if any(r.get("active") for r in st.get("hud", {}).get("resources", [])):
            acts.append(self.level_up)
        if len(st.get("economy", {}).get("hexTiles", [])) >= 1:
            acts.append(self.replace_tile)
        self.rng.choice(acts)()

    def idle_random(self):
        secs = self.rng.choice([0.5, 1, 2, 5, 10, 30])
        self.wait(secs)
        self.refresh()
        self.note("idle", seconds=secs)

    def random_popup(self):
        p = self.rng.choice([p for p in self.st["coinPopups"] if p.get("shown") and p.get("state") == "offering"])
        a = self.cmd("tap_popup", index=p["index"])
        self.wait(self.rng.choice([0.3, 1.0, 2.5]))
        self.refresh()
        self.note("tap_popup", index=p["index"], ok=a.get("ok"))

    def random_hud_panel(self):
        shown = self.st.get("hud", {}).get("buttons", {})
        names = {"Canvas/HUD/Left/Quests": "quests", "Canvas/HUD/Top/Settings": "settings",
                 "Canvas/HUD/Left/X2": "x2_rev_ad", "Canvas/HUD/Right/AD": "AD_archpoints",
                 "Canvas/HUD/Right/Shop": "shop"}
        paths = [p for p, n in names.items() if shown.get(n)]
        if not paths:
            return self.idle_random()
        path = self.rng.choice(paths)
        a = self.tap(path)
        self.wait(1.2)
        self.refresh()
        inside = {"Canvas/HUD/Left/Quests": ["Canvas/Windows/Quests/Card/Collect"],
                  "Canvas/HUD/Left/X2": ["Canvas/Windows/X2/Card/Step%d/Button" % i for i in range(5)],
                  "Canvas/HUD/Right/AD": ["Canvas/Windows/AD/Card/Collect"],
                  "Canvas/HUD/Right/Shop": ["Canvas/Windows/Shop/Card/Pack%d/Buy" % i for i in range(4)],
                  "Canvas/HUD/Top/Settings": []}[path]
        b = {}
        if inside and self.rng.random() < 0.7:
            gems = self.balance("gems")
            b = self.tap(self.rng.choice(inside))
            self.wait(1.1)
            self.claim_reward()
            self.refresh()
            if path.endswith("Quests") and b.get("ok") and self.balance("gems") >= gems:
                pass
        self.close_panels()
        self.note("hud_panel", path=path, ok=a.get("ok"), inner=b.get("ok"))

    def random_shop_tap(self):
        if not self.open_shop():
            self.close_panels()
            self.note("shop_closed")
            return
        if self.rng.random() < 0.4:
            self.tap(SHOP + "/List/TabSpecial")
            self.wait(0.6)
            self.refresh()
            self.learn_shop()
            buttons = self.st["shop"].get("special", [])
        else:
            buttons = self.st["shop"].get("basic", [])
        did, what = "nothing", None
        if buttons:
            b = self.rng.choice(buttons)
            part = "path" if self.rng.random() < 0.7 else "sidePath"
            self.cmd("shop_scroll_to", id=b["id"])
            coins = dict(self.spent)
            a = self.tap(b[part])
            self.wait(0.8)
            self.refresh()
            if part == "path":
                before = self.bought
                # A pack bought closes the shop: count it by what the button showed.
                if a.get("ok") and not self.st["shop"].get("open"):
                    self.paid(b.get("price"), True)
                    self.bought += 1
                did = "buy" if self.bought > before else "tap_main"
            elif self.st["shop"].get("upgradeView"):
                cards = self.st["shop"]["upgrades"]["cards"]
                c = self.rng.choice(cards)
                had = self.balance("coins")
                u = self.tap(c["path"])
                self.wait(0.5)
                self.refresh()
                if u.get("ok") and self.balance("coins") < had:
                    self.paid(c.get("price"), True)
                did = "upgrade_tap"
                self.tap(SHOP + "/Upgrades/Back")
                self.wait(0.6)
            else:
                had = self.balance("crowns")
                self.refresh()
                if a.get("ok") and self.balance("crowns") < had:
                    self.paid(b.get("unlockPrice"), True)
                did = "tap_side"
            del coins
            what = b["id"]
        self.close_panels()
        self.refresh()
        self.note("shop_tap", did=did, type=what)


CLASSES = {"sensible": Sensible, "hurried": Hurried, "patient": Patient, "careless": Careless}


def wait_rebuilt(runner, tiles):
    """Until the stored tiles stand on the board, the splash is gone and the labels are made."""
    for _ in range(400):
        st = runner.state()
        built = sum(1 for c in st.get("cells", []) if c.get("state") == "builded")
        if not st.get("laterParts", {}).get("splashShown") and built >= tiles + 1:
            runner("advance", seconds=0.7)
            return runner.state()
        runner("advance", seconds=0.25)
    raise RunnerHung("the board was not rebuilt within 100 s of game time")


def play(binary, style, seed, seconds, log_path=None, data_dir=None, restart_check=False, max_decisions=None,
         stderr_path=None, budget=None):
    """Plays one game of `style` until `seconds` of game time have passed (or it is stuck). With
    `restart_check` the game quits at the end and starts again on `data_dir`: what loads must be
    what was saved on quitting. Returns a summary of the game."""
    log = open(log_path, "w") if log_path else None
    res = {"style": style, "seed": seed, "decisions": 0, "crash": None, "hang": None, "stuck": None,
           "restart": None, "faults": []}
    started = time.time()
    runner = Runner(binary, data_dir=data_dir, seed=seed, stderr_path=stderr_path, timeout=300.0)
    bot = CLASSES[style](runner, seed, log)
    try:
        runner("wall_clock", unixSeconds=time.time() + DAY)
        bot.start_new_game(past_tutorial=True)
        while bot.t < seconds and (max_decisions is None or res["decisions"] < max_decisions):
            if budget is not None and time.time() - started > budget:
                res["budgetSpent"] = True  # machine time ran out before the game time did
                break
            if not bot.take():
                break
            res["decisions"] += 1
        if restart_check:
            res["restart"] = quit_and_compare(bot, binary, data_dir, seed, stderr_path)
        else:
            runner("app_quit")
            runner.wait_end()
    except RunnerHung as e:
        res["hang"] = str(e)
    except RunnerDied as e:
        res["crash"] = "%s (after %d decisions, t=%.1f)" % (e, res["decisions"], bot.t)
    finally:
        if bot.r.alive():
            bot.r.kill()
        if log:
            log.close()
    res.update({"t": bot.t, "away": bot.away, "stuck": bot.stuck, "faults": bot.faults[:5],
                "faultCount": len(bot.faults), "counts": bot.counts, "names": bot.names,
                "geometryFaults": bot.geometry_faults, "placed": bot.placed, "wall": round(time.time() - started, 1)})
    res.update({k: v for k, v in bot.numbers().items() if k in ("coins", "crowns", "gems", "archPoints", "tiles")})
    return res


def quiet(runner):
    for _ in range(40):
        st = runner.state()
        rp = st.get("rewardPieces", {})
        if not rp.get("flying") and not rp.get("pendingAmount"):
            return st
        runner("advance", seconds=0.25)
    return None


def quit_and_compare(bot, binary, data_dir, seed, stderr_path):
    """Quits (the game saves), starts again on the same folder and compares what loaded."""
    runner = bot.r
    bot.close_panels()
    before = quiet(runner)
    if before is None:
        return {"checked": False, "why": "reward pieces still in the air"}
    clock = runner("wall_clock", advanceSeconds=0)["utcTicks"]
    q = runner("app_quit")
    runner.wait_end()
    if q.get("lastSaveResult") != "saved":
        return {"checked": False, "why": "the quit's save was %s" % q.get("lastSaveResult")}
    again = Runner(binary, data_dir=data_dir, seed=seed + 1, stderr_path=stderr_path, timeout=300.0)
    bot.r = again
    first = again.state()
    if first.get("save", {}).get("loadedFrom") == "new game":
        again("app_quit")
        again.wait_end()
        return {"checked": True, "lost": True, "diffs": [{"field": "save.loadedFrom", "got": "new game"}]}
    rebuilt = wait_rebuilt(again, len(first.get("economy", {}).get("hexTiles", [])))
    again("wall_clock", utcTicks=clock)
    away = max(0, first.get("save", {}).get("secondsDifference", 0))
    diffs = compare(before, first, rebuilt, away_seconds=away, elapsed=0.0)
    again("app_quit")
    again.wait_end()
    return {"checked": True, "lost": bool(diffs), "diffs": diffs[:12], "tiles": len(before["economy"]["hexTiles"])}


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--runner", required=True)
    ap.add_argument("--style", choices=STYLES, default="sensible")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--minutes", type=float, default=10.0, help="game minutes to play")
    ap.add_argument("--log", default=None, help="decision log (JSON lines)")
    args = ap.parse_args(argv)
    res = play(os.path.abspath(args.runner), args.style, args.seed, args.minutes * 60.0, args.log)
    print(json.dumps(res, sort_keys=True))
    return 0 if not (res["crash"] or res["hang"] or res["stuck"] or res["faultCount"]) else 1


if __name__ == "__main__":
    sys.exit(main())
