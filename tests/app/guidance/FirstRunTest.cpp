// A new game played through the game runner by taps on the screen: the thirteen tutorial steps,
// the tiles on their fixed cells, the first coins and the design events in order; then the bank
// tutorial from a full coin store, the level-up hint, a level-up with its crowns, and a quest.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/headless/Runner.h"
#include "game/persistence/SavingScript.h"
#include "game/progression/UI_Panel_Quest.h"
#include "platform/services/Analytics.h"
#include "platform/store/MemoryStore.h"
#include "tests/app/scene/GameSceneFixture.h"

namespace {

using nlohmann::json;

class FirstRunTest : public GameSceneTest {
  protected:
    FirstRunTest() { startPastTutorial = false; }
    void SetUp() override {
        eng::Analytics::Default().Reset();
        eng::Analytics::Default().SetFileEnabled(false);
        GameSceneTest::SetUp();
        orvale::GameRunner::AddCommands(runner, app);
    }
    json Ask(const std::string& line) { return json::parse(runner.HandleLine(line)); }
    json State() { return Ask(R"({"cmd":"state"})"); }
    int Step() { return State()["tutorial"]["tutNr"].get<int>(); }
    // A tap on a widget by its path, then a wait; the tap must land.
    void TapWidget(const std::string& path, double wait) {
        json a = Ask(json{{"cmd", "tap_widget"}, {"path", path}}.dump());
        ASSERT_TRUE(a["ok"].get<bool>()) << path << ": " << a.dump();
        Ask(json{{"cmd", "advance"}, {"seconds", wait}}.dump());
    }
    void TapCellAt(int index, double wait) {
        json a = Ask(json{{"cmd", "tap_cell"}, {"index", index}}.dump());
        ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
        Ask(json{{"cmd", "advance"}, {"seconds", wait}}.dump());
    }
    std::string Card(int i) { return State()["stack"]["cards"][size_t(i)]["path"].get<std::string>(); }
    // Every gate the tutorial would let through now that can be seen.
    std::vector<std::string> OpenGates() {
        std::vector<std::string> out;
        const json st = State();
        for (const json& g : st["tutorial"]["gates"])
            if (g["open"].get<bool>() && g["shown"].get<bool>()) out.push_back(g["path"].get<std::string>());
        return out;
    }
    bool Built(int index) {
        const json st = State();
        for (const json& c : st["cells"])
            if (c["index"] == index) return c["state"] == "builded";
        return false;
    }
    // Plays the main tutorial from its start to its end.
    void PlayMainTutorial() {
        TapWidget("Canvas/Tutorial/TextBox/OK", 0.5);
        ASSERT_EQ(Step(), 1);
        TapWidget("Canvas/Dock/Content/AddTiles", 1.2);
        ASSERT_EQ(Step(), 2);
        TapWidget("Canvas/AddCardsPanel/Sheet/List/PageBasic/Content/Basic0/Main", 1.5);
        ASSERT_EQ(Step(), 3);
        TapWidget(Card(0), 0.6);
        ASSERT_EQ(Step(), 4);
        TapCellAt(UI_Tutorial::kFirstTileCell, 0.6);
        ASSERT_EQ(Step(), 5);
        TapWidget("Canvas/BuildButtons/Accept", 1.2);
        ASSERT_EQ(Step(), 6);
        ASSERT_TRUE(Built(UI_Tutorial::kFirstTileCell));
        TapWidget(Card(0), 0.6);
        ASSERT_EQ(Step(), 7);
        TapCellAt(UI_Tutorial::kSecondTileCell, 0.6);
        ASSERT_EQ(Step(), 8);
        for (int i = 0; i < 3; ++i) TapWidget("Canvas/BuildButtons/Right", 0.5);
        ASSERT_EQ(Step(), 9);
        TapWidget("Canvas/BuildButtons/Accept", 1.2);
        ASSERT_EQ(Step(), 10);
        ASSERT_TRUE(Built(UI_Tutorial::kSecondTileCell));
        TapWidget("Canvas/Tutorial/TextBox/OK", 4);
        ASSERT_EQ(Step(), 11);
        json st = State();
        ASSERT_FALSE(st["coinPopups"].empty()) << "the two tiles closed no group";
        ASSERT_TRUE(st["hud"]["shown"].get<bool>());
        json a = Ask(R"({"cmd":"tap_popup","index":0})");
        ASSERT_TRUE(a["ok"].get<bool>()) << a.dump();
        Ask(R"({"cmd":"advance","seconds":2})");
        ASSERT_EQ(Step(), 12);
        TapWidget("Canvas/Tutorial/TextBox/OK", 0.5);
    }
    orvale::Runner runner{app};
};

TEST_F(FirstRunTest, ANewGameIsLedThroughTheTutorialByTapsAlone) {
    // Outside its step a control does nothing: the shop button on step 0, a cell on step 0.
    EXPECT_EQ(OpenGates(), std::vector<std::string>{"Canvas/Tutorial/TextBox/OK"});
    ASSERT_TRUE(Ask(R"({"cmd":"tap_widget","path":"Canvas/Dock/Content/AddTiles"})")["ok"].get<bool>());
    Ask(R"({"cmd":"advance","seconds":1.2})");
    EXPECT_EQ(Step(), 0);
    EXPECT_TRUE(State()["panels"]["open"].empty());

    const double coins = data().coins;
    PlayMainTutorial();
    if (HasFatalFailure()) return;
    json st = State();
    EXPECT_FALSE(st["tutorial"]["running"].get<bool>());
    EXPECT_FALSE(st["tutorial"]["layerShown"].get<bool>());
    EXPECT_TRUE(st["hud"]["buttons"]["quests"].get<bool>());
    Ask(R"({"cmd":"land_pieces"})");
    EXPECT_GT(data().coins, coins) << "the first coins were not collected";
    // Exactly the three tiles of the tutorial's pack went where the tutorial said.
    EXPECT_EQ(st["economy"]["hexTiles"].size(), 2u);
    std::vector<std::string> names;
    for (const auto& e : eng::Analytics::Default().Events())
        if (e.name.rfind("tutorial_", 0) == 0) names.push_back(e.name);
    std::vector<std::string> want;
    for (int i = 0; i <= 12; ++i) want.push_back("tutorial_start_" + std::to_string(i));
    EXPECT_EQ(names, want);
    EXPECT_TRUE(st["quest"]["drawn"].get<bool>());

    // ---- the bank tutorial, the first time the coin store is full ----
    TapWidget("Canvas/Dock/Content/AddTiles", 1.2);
    TapWidget("Canvas/AddCardsPanel/Sheet/List/PageBasic/Content/Basic0/Main", 1.5);  // a second houses pack
    ASSERT_GT(data().buildingsList[0].buyedPacks, 1);
    for (int i = 0; i < 400 && State()["tutorial"]["bankTutorialDone"] == -1; ++i) {
        Ask(R"({"cmd":"advance","seconds":3.1})");
        Ask(R"({"cmd":"tap_popup","index":0})");
    }
    st = State();
    ASSERT_EQ(st["tutorial"]["bankTutorialDone"], 0) << "the coin store never filled";
    EXPECT_TRUE(st["tutorial"]["layerShown"].get<bool>());
    EXPECT_TRUE(st["tutorial"]["hands"]["down"].get<bool>());
    // The cards of the second pack pushed the shop button out of view: the dock brings it back.
    Ask(R"({"cmd":"advance","seconds":0.6})");
    TapWidget("Canvas/Dock/Content/AddTiles", 1.2);
    EXPECT_EQ(State()["tutorial"]["bankTutNr"], 1);
    TapWidget("Canvas/AddCardsPanel/Sheet/List/TabSpecial", 0.6);
    EXPECT_EQ(State()["tutorial"]["bankTutNr"], 2);
    TapWidget("Canvas/AddCardsPanel/Sheet/List/PageSpecial/Content/Special13/Main", 1.5);
    EXPECT_EQ(State()["tutorial"]["bankTutorialDone"], 1);
    names.clear();
    for (const auto& e : eng::Analytics::Default().Events())
        if (e.name.rfind("tutorial_bank_", 0) == 0) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"tutorial_bank_0", "tutorial_bank_1", "tutorial_bank_2"}));

    // ---- the level-up hint, a level-up and its crowns ----
    const double houses = data().resources[0];
    Ask(json{{"cmd", "dev_resource"}, {"index", 0}, {"amount", std::max(0.0, 12 - houses)}}.dump());
    Ask(R"({"cmd":"land_pieces"})");
    Ask(R"({"cmd":"advance","seconds":1})");
    EXPECT_TRUE(State()["tutorial"]["lvlUpHandShown"].get<bool>());
    const double crowns = data().crowns;
    TapWidget("Canvas/HUD/Row/View/Content/Resource0", 1.2);
    EXPECT_FALSE(State()["tutorial"]["lvlUpHandShown"].get<bool>());
    EXPECT_EQ(State()["levelUp"]["reward"], 4);
    TapWidget("Canvas/Windows/LevelUp/Card/Collect", 2);
    Ask(R"({"cmd":"land_pieces"})");
    EXPECT_DOUBLE_EQ(data().crowns, crowns + 4);
    EXPECT_EQ(State()["economy"]["resources_targets"][0], 24);

    // ---- a quest completed and collected ----
    UI_Panel_Quest::Instance()->SetQuest(1, 0);  // reach houses level 1: done by the level-up
    UI_Panel_Quest::Instance()->SetHUDTexts();
    st = State();
    ASSERT_TRUE(st["quest"]["done"].get<bool>());
    const int reward = st["quest"]["reward"].get<int>();
    const double gems = data().gems;
    TapWidget("Canvas/HUD/Left/Quests/QuestLine", 1.2);
    TapWidget("Canvas/Windows/Quests/Card/Collect", 1.5);
    Ask(R"({"cmd":"land_pieces"})");
    EXPECT_DOUBLE_EQ(data().gems, gems + reward);
    EXPECT_NE(State()["quest"]["kind"], 1);
}

// A player who leaves in the middle of the tutorial finds it again at step 0 with a new island,
// and every step can still be served.
TEST_F(FirstRunTest, ARestartInTheMiddleBeginsTheTutorialAgain) {
    TapWidget("Canvas/Tutorial/TextBox/OK", 0.5);
    TapWidget("Canvas/Dock/Content/AddTiles", 1.2);
    TapWidget("Canvas/AddCardsPanel/Sheet/List/PageBasic/Content/Basic0/Main", 1.5);
    TapWidget(Card(0), 0.6);
    TapCellAt(UI_Tutorial::kFirstTileCell, 0.6);
    TapWidget("Canvas/BuildButtons/Accept", 1.2);
    ASSERT_EQ(Step(), 6);
    // The player quits into a store of their own: the game does not save inside the tutorial, so
    // the quit leaves nothing stored and the next start finds no game.
    eng::MemoryStore store;
    struct Wired {
        orvale::HeadlessApp& app;
        explicit Wired(orvale::HeadlessApp& a, eng::SaveStore* s) : app(a) {
            app.engine().app().saveStore = s;
            SavingScript::SetStore(s);
        }
        ~Wired() {
            SavingScript::SetStore(nullptr);
            app.engine().app().saveStore = nullptr;
        }
    } wired(app, &store);
    const json quit = Ask(R"({"cmd":"app_quit"})");
    ASSERT_TRUE(quit["ok"].get<bool>()) << quit.dump();
    EXPECT_TRUE(quit["quit"].get<bool>());
    EXPECT_EQ(SavingScript::Instance()->lastSaveResult, "refused");
    for (const char* key : {"Dt_", "Dt2_", "Dt2p_"}) EXPECT_EQ(quit["keys"][key]["status"], "missing") << key;
    app.LoadScene(0);
    app.Advance(0.5);
    json st = State();
    EXPECT_EQ(st["tutorial"]["tutNr"], 0);
    EXPECT_TRUE(st["tutorial"]["running"].get<bool>());
    EXPECT_FALSE(Built(UI_Tutorial::kFirstTileCell)) << "the tutorial's tiles were kept";
    EXPECT_TRUE(st["stack"]["cards"].empty());
    PlayMainTutorial();
    EXPECT_FALSE(State()["tutorial"]["running"].get<bool>());
}

}  // namespace
