// The island map and an island's completion, played through the real scenes and the runner: the
// map's islands and crowns from the stored record, the won panel's accept, the record's store key
// (sound, damaged), and the way back to the game after a long absence, through the map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless/GameRunner.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "app/scene/GameScene.h"
#include "game/economy/DataContainer.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/persistence/PlayerSettings.h"
#include "game/persistence/SavingScript.h"
#include "game/progression/IslandProgress.h"
#include "game/progression/UI_Map_Controller.h"
#include "game/progression/UI_Menu_CircleRandomMovement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/DateTime.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/WallClock.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/RectTransform.h"

using nlohmann::json;

class IslandMapTest : public ::testing::Test {
  protected:
    orvale::HeadlessApp app;
    eng::MemoryStore store;
    orvale::Runner runner{app};

    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        eng::Random::Default().Seed(7);
        eng::WallClock::Set(*eng::DateTime::FromUtc(2026, 5, 1, 9, 0, 0));
        eng::WallClock::SetUtcOffset(eng::TimeSpan());
        PlayerSettings::Get().Reset();
        app.engine().app().saveStore = &store;
        SavingScript::SetStore(&store);
        RegisterGameScenes(app.engine());
        orvale::GameRunner::AddCommands(runner, app);
    }
    void TearDown() override {
        app.engine().LoadScene(-1);
        SavingScript::SetStore(nullptr);
        app.engine().app().saveStore = nullptr;
        UI_Tutorial::startPastTutorial = false;
        UI_Map_Controller::showSeconds = 0;
        UI_Map_Controller::holdForTap = false;
        PlayerSettings::Get().Reset();
        eng::WallClock::UseSystem();
        eng::WallClock::SetUtcOffset(std::nullopt);
        eng::Log::SetStderrEnabled(true);
    }
    json Ask(const json& cmd) {
        json a = json::parse(runner.HandleLine(cmd.dump()));
        EXPECT_NE(a.value("ok", true), false) << cmd.dump() << " -> " << a.dump();
        return a;
    }
    json Map() { return Ask({{"cmd", "state"}})["map"]; }
    void NewGame() { Ask({{"cmd", "new_game"}, {"past_tutorial", true}}); }
    void Advance(double s) { Ask({{"cmd", "advance"}, {"seconds", s}}); }
    int SceneIndex() { return app.scene() ? app.scene()->buildIndex() : -1; }
    IslandRecord Stored() {
        IslandRecord r;
        const eng::StoreRead read = store.Read(IslandRecord::kStoreKey);
        std::string why;
        EXPECT_TRUE(read.found() && r.FromText(read.value, why)) << why;
        return r;
    }
};

TEST_F(IslandMapTest, ShowsDoneCurrentAndLockedIslandsWithTheirCrowns) {
    NewGame();
    Advance(31);  // a stored game
    IslandRecord r;
    r.lvlsDone = 2;
    r.crownsCollected = {0, 2};
    r.startLevels = std::vector<int32_t>(14, 0);
    store.Set(IslandRecord::kStoreKey, r.ToText());
    Ask({{"cmd", "map_show"}});
    const json m = Map();
    ASSERT_TRUE(m["shown"].get<bool>());
    EXPECT_EQ(m["record"], "stored");
    EXPECT_TRUE(m["waitingForTap"].get<bool>());
    const json& islands = m["islands"];
    ASSERT_GE(islands.size(), 5u);
    for (size_t i = 0; i < islands.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(islands[i]["label"], std::to_string(i + 1));
        EXPECT_EQ(islands[i]["state"], i < 2 ? "done" : i == 2 ? "current" : "locked");
    }
    EXPECT_EQ(islands[0]["crownsShown"], 0);  // three empty crowns
    EXPECT_EQ(islands[1]["crownsShown"], 2);  // two earned, one empty
    EXPECT_EQ(islands[2]["crownsShown"], 0);
    // The current island's tap opens the game, which goes on from the same record.
    const json a = Ask({{"cmd", "map_enter"}});
    EXPECT_EQ(a["scene"], 1);
    const json g = Map();
    EXPECT_EQ(g["lvlsDone"], 2);
    EXPECT_EQ(g["progress"]["island"], 3);
    EXPECT_EQ(g["progress"]["label"], "Island 3\n0/10 level-ups");
}

// A new player can silence the sounds and the music on the map, before the game's settings
// button has appeared: each pill says what it does, flips its own setting only, and what it set
// is stored and shown again on the next start.
TEST_F(IslandMapTest, TheMapsPillsTurnSoundsAndMusicOffAndTheStartAfterRemembers) {
    NewGame();
    Ask({{"cmd", "map_show"}});
    auto text = [&](const char* pill) {
        return Ask({{"cmd", "widget"}, {"path", std::string("MapCanvas/Map/") + pill + "/Text"}})["text"];
    };
    auto settings = [&] { return Ask({{"cmd", "state"}})["settings"]; };
    EXPECT_EQ(text("Sound"), "Sounds: On");
    EXPECT_EQ(text("Music"), "Music: On");
    struct Case {
        const char* pill;
        bool soundAfter, musicAfter;
        const char *soundText, *musicText;
    };
    for (const Case& c : {Case{"Music", true, false, "Sounds: On", "Music: Off"},
                          Case{"Sound", false, false, "Sounds: Off", "Music: Off"},
                          Case{"Music", false, true, "Sounds: Off", "Music: On"}}) {
        SCOPED_TRACE(c.pill);
        Ask({{"cmd", "tap_widget"}, {"path", std::string("MapCanvas/Map/") + c.pill}});
        Advance(0.2);
        const json st = settings();
        EXPECT_EQ(st["soundEffects"], c.soundAfter);
        EXPECT_EQ(st["music"], c.musicAfter);
        EXPECT_EQ(text("Sound"), c.soundText);
        EXPECT_EQ(text("Music"), c.musicText);
    }
    // Sounds off, music on: kept in the store, read again by the next start.
    EXPECT_NE(store.Get("Orvale_Settings", "").find("\"soundEffects\":false"), std::string::npos)
        << store.Get("Orvale_Settings", "");
    PlayerSettings::Get().Reset();
    Ask({{"cmd", "map_show"}});
    EXPECT_EQ(settings()["soundEffects"], false);
    EXPECT_EQ(text("Sound"), "Sounds: Off");
    EXPECT_EQ(text("Music"), "Music: On");
}

TEST_F(IslandMapTest, AcceptFinishesTheIslandOnceThenTheMapShowsTheNextOne) {
    NewGame();
    EXPECT_FALSE(Map()["wonPanel"]["open"].get<bool>());
    const json done = Ask({{"cmd", "dev_island_complete"}, {"types", 4}});
    EXPECT_EQ(done["crowns"], 2);
    ASSERT_TRUE(Map()["wonPanel"]["open"].get<bool>());
    Ask({{"cmd", "dev_resource"}, {"index", 1}, {"amount", 9}});
    Ask({{"cmd", "tap_widget"}, {"path", "Canvas/WonPanel/Card/Accept"}});
    EXPECT_EQ(DataContainer::Instance()->resources[1], 0);  // the island's resources start again
    // A second tap within the second: nothing more is reset and no second island is counted.
    Ask({{"cmd", "dev_resource"}, {"index", 0}, {"amount", 5}});
    Advance(0.3);
    Ask({{"cmd", "tap_widget"}, {"path", "Canvas/WonPanel/Card/Accept"}});
    json m = Map();
    EXPECT_EQ(m["wonPanel"]["accepts"], 1);
    EXPECT_EQ(m["lvlsDone"], 1);
    EXPECT_EQ(m["crownsCollected"], json::array({2}));
    EXPECT_EQ(DataContainer::Instance()->resources[0], 5);
    EXPECT_EQ(m["progress"]["levelUps"], 0);  // the next island counts from the levels reached
    // Saved with the game, then the map shows the finished island and waits for a tap.
    Advance(3);
    ASSERT_EQ(SceneIndex(), 0);
    EXPECT_TRUE(store.Read("Dt_").found());
    EXPECT_EQ(Stored().lvlsDone, 1);
    m = Map();
    EXPECT_TRUE(m["waitingForTap"].get<bool>());
    EXPECT_EQ(m["islands"][0]["state"], "done");
    EXPECT_EQ(m["islands"][0]["crownsShown"], 2);
    EXPECT_EQ(m["islands"][1]["state"], "current");
    Ask({{"cmd", "map_enter"}});
    ASSERT_EQ(SceneIndex(), 1);
    Advance(1);
    m = Map();
    EXPECT_FALSE(m["wonPanel"]["open"].get<bool>());
    EXPECT_EQ(m["progress"]["island"], 2);
    EXPECT_EQ(DataContainer::Instance()->resources[0], 5);  // the reset was saved, and only once
}

TEST_F(IslandMapTest, ADamagedRecordIsLoggedAndReplacedWithoutTouchingTheSave) {
    NewGame();
    Advance(31);  // the autosave writes the game; the first island from the start needs no record
    ASSERT_TRUE(store.Read("Dt_").found());
    ASSERT_FALSE(store.Read(IslandRecord::kStoreKey).found());
    const std::string game = store.Read("Dt_").value;
    for (const char* bad : {"{\"v\":1,\"lvlsDone\":3", "\x01\x02\x03", "{\"v\":1,\"lvlsDone\":2,\"crowns\":[9,9]}"}) {
        SCOPED_TRACE(bad);
        store.Set(IslandRecord::kStoreKey, bad);
        eng::Log::Capture log;
        Ask({{"cmd", "map_show"}});
        EXPECT_EQ(Map()["record"], "damaged");
        EXPECT_EQ(Map()["islands"][0]["state"], "current");
        Ask({{"cmd", "map_enter"}});
        ASSERT_EQ(SceneIndex(), 1);
        Advance(0.5);
        EXPECT_TRUE(log.Contains("islands"));
        const json m = Map();
        EXPECT_EQ(m["record"], "damaged");
        EXPECT_EQ(m["lvlsDone"], 0);
        EXPECT_EQ(store.Read("Dt_").value, game);  // the game's record is read, not replaced
        EXPECT_EQ(SavingScript::Instance()->loadedFrom, SavingScript::LoadSource::stored);
        // The next save writes a sound record in its place.
        Advance(31);
        EXPECT_EQ(Stored().lvlsDone, 0);
    }
}

TEST_F(IslandMapTest, ALongAbsenceComesBackThroughTheMap) {
    UI_Map_Controller::showSeconds = 1.5;  // as the player's front ends show it
    NewGame();
    ASSERT_EQ(SceneIndex(), 1);
    Advance(35);
    std::vector<int> loaded;
    eng::Subscription sub(app.engine().sceneLoaded, [&loaded](int i) { loaded.push_back(i); });
    const int laidOut = UI_Map_Controller::timesLaidOut;
    Ask({{"cmd", "pause"}});
    eng::WallClock::Advance(eng::TimeSpan::FromSeconds(3600));
    Ask({{"cmd", "resume"}});
    Advance(0.2);
    EXPECT_EQ(loaded, std::vector<int>{0});
    EXPECT_EQ(UI_Map_Controller::timesLaidOut, laidOut + 1);
    json m = Map();
    ASSERT_TRUE(m["shown"].get<bool>());
    EXPECT_FALSE(m["waitingForTap"].get<bool>());
    EXPECT_EQ(m["islands"][0]["state"], "current");
    Advance(1.5);  // the map shows for its moment, then the island opens by itself
    EXPECT_EQ(loaded, (std::vector<int>{0, 1}));
    ASSERT_EQ(SceneIndex(), 1);
    EXPECT_GE(SavingScript::Instance()->secondsDifference, 3600);  // paid through the normal load
}

TEST_F(IslandMapTest, MenuCirclesDriftUnlessMotionIsReduced) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        PlayerSettingsValues v;
        v.reducedMotion = reduced;
        PlayerSettings::Get().Set(v);
        Ask({{"cmd", "map_show"}});
        std::vector<UI_Menu_CircleRandomMovement*> circles;
        for (const auto& root : app.scene()->roots())
            root->GetComponentsInChildren<UI_Menu_CircleRandomMovement>(circles, true);
        ASSERT_FALSE(circles.empty());
        std::vector<eng::Vec2> before;
        for (auto* c : circles) before.push_back(c->gameObject()->GetComponent<eng::RectTransform>()->anchoredPosition);
        Advance(1.0);
        int moved = 0;
        for (size_t i = 0; i < circles.size(); ++i) {
            const eng::Vec2 p = circles[i]->gameObject()->GetComponent<eng::RectTransform>()->anchoredPosition;
            if (std::abs(p.x - before[i].x) + std::abs(p.y - before[i].y) > 0.5f) ++moved;
            EXPECT_EQ(circles[i]->Moving(), !reduced);
        }
        if (reduced) EXPECT_EQ(moved, 0);
        else EXPECT_EQ(moved, int(circles.size()));
    }
}
