// The progression's rules played through the game runner, as a player's taps reach them: which
// quest is drawn, unlocking tile types out of order, the bank tutorial's steps, and the offline
// income the welcome-back panel pays against what the board earns while the game runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/headless/GameRunner.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "app/scene/GameScene.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/lang/Texts.h"
#include "game/persistence/SavingScript.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/WallClock.h"
#include "platform/store/MemoryStore.h"

namespace {

using nlohmann::json;

const std::string kSheet = "Canvas/AddCardsPanel/Sheet";
const std::string kSpecial = kSheet + "/List/PageSpecial/Content/Special";

class ProgressionRules : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        eng::Random::Default().Seed(1);
        eng::WallClock::Set(*eng::DateTime::FromUtc(2026, 3, 4, 10, 0, 0));
        SavingScript::SetStore(&store);
        RegisterGameScenes(app.engine());
        orvale::GameRunner::AddCommands(runner, app);
    }
    void TearDown() override {
        SavingScript::SetStore(nullptr);
        eng::WallClock::UseSystem();
        UI_Tutorial::startPastTutorial = false;
        eng::Log::SetStderrEnabled(true);
    }
    json Ask(const json& line) { return json::parse(runner.HandleLine(line.dump())); }
    json Ask(const char* line) { return json::parse(runner.HandleLine(line)); }
    json State() { return Ask(R"({"cmd":"state"})"); }
    // A game past the first-run tutorial, started with the random numbers of `seed` as
    // `orvale_game_runner --seed` starts: the start scene, then the new game.
    void NewGame(uint64_t seed) {
        eng::Random::Default().Seed(seed);
        ASSERT_TRUE(Ask(R"({"cmd":"load","scene":0})")["ok"].get<bool>());
        Ask(R"({"cmd":"step","frames":1})");
        ASSERT_TRUE(Ask(R"({"cmd":"new_game","past_tutorial":true})")["ok"].get<bool>());
        Ask(R"({"cmd":"advance","seconds":0.3})");
    }
    // The stored game started again (as a restart does), with the random numbers of `seed`.
    void Restart(uint64_t seed) {
        eng::Random::Default().Seed(seed);
        ASSERT_TRUE(Ask(R"({"cmd":"load","scene":1})")["ok"].get<bool>());
        Ask(R"({"cmd":"advance","seconds":3})");
    }
    void Tap(const std::string& path, double seconds = 0.6) {
        const json a = Ask(json{{"cmd", "tap_widget"}, {"path", path}});
        ASSERT_TRUE(a["ok"].get<bool>()) << path << ": " << a.dump();
        Ask(json{{"cmd", "advance"}, {"seconds", seconds}});
    }
    void OpenShop() {
        Ask(R"({"cmd":"dock_scroll"})");
        Ask(R"({"cmd":"advance","seconds":0.6})");
        Tap("Canvas/Dock/Content/AddTiles", 1.2);
        ASSERT_TRUE(State()["shop"]["open"].get<bool>());
    }
    // The shop's unlock part of a normal type, tapped where the player sees it.
    void TapUnlock(int id) {
        Ask(json{{"cmd", "shop_scroll_to"}, {"id", id}});
        const json buttons = State()["shop"]["basic"];
        for (const json& b : buttons)
            if (b["id"] == id) return Tap(b["sidePath"].get<std::string>(), 0.3);
        FAIL() << "no shop button for type " << id;
    }
    // A houses tile turned onto the castle's houses edge, as the runner's example does: a closed
    // group of two.
    void CloseHousesGroup() {
        Ask(R"({"cmd":"add_card","groupNr":0,"tileNr":0})");
        Ask(R"({"cmd":"advance","seconds":1.1})");
        PlaceCard(0, 1226, 3);
        ASSERT_FALSE(State()["coinPopups"].empty()) << "the group did not close";
    }
    // Card `card` of the dock placed on `cell`, turned right `turns` times.
    void PlaceCard(int card, int cell, int turns) {
        Ask(json{{"cmd", "dock_scroll"}, {"card", card}});
        Ask(R"({"cmd":"advance","seconds":0.3})");
        Tap(State()["stack"]["cards"][size_t(card)]["path"].get<std::string>(), 0.1);
        ASSERT_TRUE(Ask(json{{"cmd", "tap_cell"}, {"index", cell}})["ok"].get<bool>());
        Ask(R"({"cmd":"advance","seconds":0.6})");
        for (int i = 0; i < turns; ++i) Tap("Canvas/BuildButtons/Right", 0.45);
        Tap("Canvas/BuildButtons/Accept", 1.1);
    }
    static std::set<int> ShownLabels(const json& st) {
        std::set<int> ids;
        for (const json& r : st["hud"]["resources"]) ids.insert(r["id"].get<int>());
        return ids;
    }
    static std::set<int> UnlockedNormalTypes(const json& st) {
        std::set<int> ids;
        for (const json& t : st["economy"]["types"])
            if (t["id"].get<int>() <= 11 && t["unlocked"] == 1) ids.insert(t["id"].get<int>());
        return ids;
    }

    eng::MemoryStore store;
    orvale::HeadlessApp app;
    orvale::Runner runner{app};
};

// ---- the quest draw ----

// With only the houses label shown, a level quest names houses: seeds 2, 7 and 9 of the runner
// once drew "达到 Lv  1 of Forest", a type the player has not met. Every seed's level quest names
// houses.
TEST_F(ProgressionRules, ANewGameDrawsOnlyTypesTheHudShows) {
    int levelQuests = 0;
    for (uint64_t seed : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}) {
        SCOPED_TRACE(seed);
        NewGame(seed);
        const json st = State();
        ASSERT_EQ(ShownLabels(st), std::set<int>{0});
        const json& q = st["quest"];
        ASSERT_TRUE(q["drawn"].get<bool>());
        EXPECT_EQ(q["type"], 0) << q["description"];
        if (q["kind"] == 1) {
            ++levelQuests;
            EXPECT_EQ(q["description"], "Reach level 1 of Houses");
        }
    }
    EXPECT_GE(levelQuests, 3) << "too few level quests drawn to tell";
}

// Vineyard unlocked ahead of the types before it: group quests name houses or vineyard, never the
// locked types between; level quests name the labels shown.
TEST_F(ProgressionRules, DrawsAfterAnOutOfOrderUnlockNameOnlyUnlockedOrShownTypes) {
    NewGame(3);
    Ask(R"({"cmd":"set_economy","crowns":200})");
    OpenShop();
    TapUnlock(5);
    ASSERT_EQ(State()["economy"]["buildingsUnlocked_count"], 5);
    ASSERT_EQ(Ask(R"({"cmd":"save"})")["result"], "saved");
    std::set<int> groupTypes, levelTypes;
    for (uint64_t seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        Restart(seed);
        const json st = State();
        ASSERT_EQ(UnlockedNormalTypes(st), (std::set<int>{0, 5}));
        const std::set<int> labels = ShownLabels(st);
        const int kind = st["quest"]["kind"], type = st["quest"]["type"];
        if (kind == 0 || kind == 2) {
            EXPECT_TRUE(type == 0 || type == 5) << "kind " << kind << " names type " << type;
            groupTypes.insert(type);
        } else if (kind == 1) {
            EXPECT_TRUE(labels.count(type)) << "a level quest of type " << type << " without its label";
            levelTypes.insert(type);
        }
    }
    // The draws reached the type unlocked out of order. (Level quests drawn as the game starts
    // see the labels shown then: houses; the others come a second later.)
    EXPECT_TRUE(groupTypes.count(5));
    EXPECT_FALSE(levelTypes.empty());
}

// ---- unlocking out of order ----

// The player may unlock types in any order; the count keeps the highest and the unlock quest
// ("unlock Forest") is done only when Forest is.
TEST_F(ProgressionRules, UnlockingAnEarlierTypeAfterALaterOneKeepsProgress) {
    NewGame(6);  // its first quest: unlock Forest
    json st = State();
    ASSERT_EQ(st["quest"]["kind"], 3);
    ASSERT_EQ(st["quest"]["description"], lang::Fill(lang::T("quest.unlock"), {lang::T("tile.Forest")}));
    Ask(R"({"cmd":"set_economy","crowns":200})");
    OpenShop();

    TapUnlock(5);
    st = State();
    EXPECT_EQ(st["economy"]["buildingsUnlocked_count"], 5);
    EXPECT_FALSE(st["quest"]["done"].get<bool>()) << "Forest is still locked";
    EXPECT_EQ(st["quest"]["progress"], 0);

    TapUnlock(1);
    st = State();
    EXPECT_EQ(UnlockedNormalTypes(st), (std::set<int>{0, 1, 5}));
    EXPECT_EQ(st["economy"]["buildingsUnlocked_count"], 5) << "unlocking Forest took Vineyard's progress back";
    EXPECT_TRUE(st["quest"]["done"].get<bool>());
    EXPECT_EQ(st["quest"]["progress"], 1);
    EXPECT_EQ(st["quest"]["reward"], 6) << "the reward was set when the quest was drawn";

    // And so it stays in the save.
    ASSERT_EQ(Ask(R"({"cmd":"save"})")["result"], "saved");
    Restart(6);
    EXPECT_EQ(State()["economy"]["buildingsUnlocked_count"], 5);
}

// ---- the bank tutorial ----

class BankTutorial : public ProgressionRules {
  protected:
    // Houses bought more than once, a closed group, and its popup tapped at the full coin store.
    void FillTheStore() {
        NewGame(4);
        CloseHousesGroup();
        for (int i = 0; i < 2; ++i) {
            Ask(R"({"cmd":"set_economy","coins":100})");
            OpenShop();
            Tap(kSheet + "/List/PageBasic/Content/Basic0/Main", 1.5);
        }
        ASSERT_GT(State()["economy"]["types"][0]["buyedPacks"].get<int>(), 1);
        TapPopupAtTheCap();
    }
    // The popup's coins on offer, tapped with the store full (150 without a bank).
    void TapPopupAtTheCap() {
        Ask(R"({"cmd":"advance","seconds":3.5})");
        Ask(R"({"cmd":"set_economy","coins":150})");
        const json popup = State()["coinPopups"][0];
        ASSERT_TRUE(popup["state"] == "offering" || popup["state"] == "waiting_for_cap") << popup.dump();
        ASSERT_TRUE(Ask(R"({"cmd":"tap_popup","index":0})")["ok"].get<bool>());
        Ask(R"({"cmd":"advance","seconds":0.8})");
        ASSERT_EQ(State()["coinPopups"][0]["state"], "waiting_for_cap");
    }
    json Tutorial() { return State()["tutorial"]; }
    UI_Tutorial& tut() { return *UI_Tutorial::Instance(); }
};

// A tap on a pack the player cannot pay (the tax collector, 200 against 150 coins) or on another
// pack than the bank leaves the tutorial on its step; the bank's purchase ends it and the hint
// says to place the bank until it stands on the board.
TEST_F(BankTutorial, OnlyTheBoughtBankEndsItAndTheHintStaysUntilItIsPlaced) {
    FillTheStore();
    json t = Tutorial();
    ASSERT_EQ(t["bankTutorialDone"], 0) << "the full store did not open the bank tutorial";
    Tap("Canvas/Dock/Content/AddTiles", 1.2);
    Tap(kSheet + "/List/TabSpecial");
    ASSERT_EQ(Tutorial()["bankTutNr"], 2);

    struct Case {
        const char* what;
        double coins;
    };
    for (const Case& c : {Case{"the tax collector, unaffordable", 150}, Case{"the tax collector, affordable", 260}}) {
        SCOPED_TRACE(c.what);
        Ask(json{{"cmd", "set_economy"}, {"coins", c.coins}});
        Tap(kSpecial + "12/Main");
        t = Tutorial();
        EXPECT_EQ(t["bankTutorialDone"], 0);
        EXPECT_EQ(t["bankTutNr"], 2);
        EXPECT_TRUE(State()["shop"]["open"].get<bool>());
        EXPECT_EQ(State()["economy"]["buyed_tax_collectors"], 0);
    }

    Ask(R"({"cmd":"set_economy","coins":150})");
    Tap(kSpecial + "13/Main", 1.5);
    json st = State();
    EXPECT_EQ(st["tutorial"]["bankTutorialDone"], 1);
    EXPECT_EQ(st["economy"]["types"][13]["buyedPacks"], 1);
    EXPECT_TRUE(st["tutorial"]["bankPlaceHint"].get<bool>());
    EXPECT_EQ(st["tutorial"]["text"],
              "Now place your bank: tap its card, then a free spot on your island, then the tick.");
    EXPECT_TRUE(st["tutorial"]["hands"]["down"].get<bool>());

    // The hint lets the placement through: the card, the cell and the tick.
    int bankCard = -1;
    for (size_t i = 0; i < st["stack"]["cards"].size(); ++i)
        if (st["stack"]["cards"][i]["groupNr"] == 13) bankCard = int(i);
    ASSERT_GE(bankCard, 0);
    PlaceCard(bankCard, 1274, 0);
    st = State();
    EXPECT_EQ(st["economy"]["builded_banks"], 1);
    EXPECT_FALSE(st["tutorial"]["bankPlaceHint"].get<bool>());
    EXPECT_FALSE(st["tutorial"]["hands"]["down"].get<bool>());
    EXPECT_EQ(st["tutorial"]["text"], "");
}

// What a refused collection at the full store offers, by what the player has.
TEST_F(BankTutorial, AFullStoreOffersTheTutorialOrThePlaceHint) {
    FillTheStore();
    ASSERT_EQ(Tutorial()["bankTutorialDone"], 0);
    // As games saved before a refused tap could no longer end it hold: finished, no bank bought.
    tut().CloseBankTutorial();
    tut().HideBankPlaceHint();
    ASSERT_EQ(Tutorial()["bankTutorialDone"], 1);
    TapPopupAtTheCap();
    json t = Tutorial();
    EXPECT_EQ(t["bankTutorialDone"], 0) << "no bank bought: the bank tutorial runs again";
    EXPECT_EQ(t["bankTutNr"], 0);

    // A bank bought and still in the stack: at the full store the hint says to place it.
    tut().CloseBankTutorial();
    tut().HideBankPlaceHint();
    Ask(R"({"cmd":"set_economy","coins":150})");
    OpenShop();
    Tap(kSheet + "/List/TabSpecial");
    Tap(kSpecial + "13/Main", 1.5);
    ASSERT_EQ(State()["economy"]["types"][13]["buyedPacks"], 1);
    ASSERT_EQ(State()["economy"]["builded_banks"], 0);
    ASSERT_FALSE(Tutorial()["bankPlaceHint"].get<bool>());
    TapPopupAtTheCap();
    t = Tutorial();
    EXPECT_EQ(t["bankTutorialDone"], 1) << "a bought bank does not start the tutorial again";
    EXPECT_TRUE(t["bankPlaceHint"].get<bool>());
}

// ---- offline income ----

// The welcome-back panel pays at the rate the board earns by itself while the game runs: a closed
// houses group collected by a tax collector, beside the castle's open houses edges that earn
// nothing.
TEST_F(ProgressionRules, TheOfflineRateIsWhatTheBoardEarnsWhileItRuns) {
    NewGame(5);
    CloseHousesGroup();
    Ask(R"({"cmd":"add_card","groupNr":12,"tileNr":0})");
    Ask(R"({"cmd":"advance","seconds":1.1})");
    PlaceCard(0, 1274, 0);
    json st = State();
    ASSERT_EQ(st["economy"]["builded_tax_collectors"], 1);
    int houseNodes = 0;
    std::set<int> closed;
    for (const json& n : st["nodes"])
        if (n["productionType"] == 1) {
            ++houseNodes;
            if (n["closedGroup"].get<bool>()) closed.insert(n["groupNr"].get<int>());
        }
    ASSERT_EQ(closed.size(), 1u);
    ASSERT_GT(houseNodes, 2) << "the board needs open houses edges beside the closed group";

    // The live rate: a minute of the game running, below the cap.
    Ask(R"({"cmd":"set_economy","coins":0})");
    Ask(R"({"cmd":"advance","seconds":0.2})");
    const double before = State()["economy"]["coins"];
    Ask(R"({"cmd":"advance","seconds":60})");
    const double live = State()["economy"]["coins"].get<double>() - before;
    const double prod = State()["economy"]["types"][0]["actualProd"];
    ASSERT_GT(live, 0);

    // An hour away, through a restart.
    ASSERT_EQ(Ask(R"({"cmd":"save"})")["result"], "saved");
    Ask(R"({"cmd":"wall_clock","advanceSeconds":3600})");
    Restart(5);
    st = State();
    ASSERT_TRUE(st["welcome"]["open"].get<bool>())
        << st["economy"]["coinsPerMin"] << " a minute, " << st["save"]["secondsDifference"] << " s away, "
        << st["economy"]["builded_tax_collectors"] << " tax collectors, " << st["save"]["loadedFrom"];
    const double perMin = st["economy"]["coinsPerMin"];
    EXPECT_NEAR(perMin, live, prod) << "offline " << perMin << " a minute, live " << live;
    EXPECT_EQ(st["welcome"]["reward_all"].get<double>(), perMin * 60);
    const std::string rate = st["welcome"]["text_rate"]["text"];
    EXPECT_EQ(rate.rfind("1 h 0 min away · <sprite=6> " + std::to_string(int(perMin)), 0), 0u) << rate;
    EXPECT_TRUE(rate.ends_with(" a minute")) << rate;
    EXPECT_TRUE(st["welcome"]["text_rate"]["shown"].get<bool>());
}

}  // namespace
