// A player closes a group and collects its coins: the popup over the group is tapped on screen
// (through the interface ray cast), the pieces fly, the coin counter rises by exactly the amount;
// at the cap a tap is refused with the message until a bank is built.
#include "app/headless/GameRunner.h"
#include "app/headless/Runner.h"
#include "game/groups/HexNodeGroupsLabelsManager.h"
#include "game/groups/UI_NodeGroupLabel.h"
#include "game/groups/World_CoinPopup.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "game/lang/Texts.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "platform/feedback/SoundMixer.h"
#include "platform/render/model/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "tests/app/scene/GameSceneFixture.h"

namespace {

constexpr const char* kCoinsCounter = "Canvas/HUD/Top/Coins/Text";

class Production : public GameSceneTest {
  protected:
    // A houses tile turned onto the castle's houses edge: a closed group of two.
    World_CoinPopup* CloseAGroup() {
        AddCards(0, 0);
        EXPECT_TRUE(TapCard(0));
        PlaceOn(CastleNeighbour(0));
        for (int i = 0; i < 3; ++i) Turn("R");
        Accept();
        app.Advance(1.0);
        return data().coinPopups.empty() ? nullptr : data().coinPopups[0];
    }
    bool TapPopup(int index) {
        eng::Vec2 p;
        if (!orvale::GameRunner::CoinPopupScreenPoint(index, p)) return false;
        drv.Tap(p);
        return true;
    }
    // The number the coin counter shows first ("29" of "29/150").
    std::string CounterCoins() {
        std::string t = drv.State(kCoinsCounter).plainText;
        size_t slash = t.find('/');
        std::string n;
        for (char c : t.substr(0, slash))
            if ((c >= '0' && c <= '9') || c == '.') n += c;  // past the coin icon
        return n;
    }
    UI_ResourcesPopupController& pieces() { return *UI_ResourcesPopupController::Instance(); }
};

TEST_F(Production, ATapOnThePopupSendsItsCoinsToTheCounter) {
    World_CoinPopup* popup = CloseAGroup();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(data().coinPopups.size(), 1u);
    EXPECT_TRUE(popup->shown());
    EXPECT_EQ(popup->amount, 2);
    const double before = data().coins;
    EXPECT_EQ(CounterCoins(), "29");
    const int taps = eng::SoundMixer::Default().PlayCount("coin_tap");

    ASSERT_TRUE(TapPopup(0));
    EXPECT_EQ(popup->phase(), World_CoinPopup::Phase::producing);
    EXPECT_GT(pieces().FlyingCount(), 0);
    EXPECT_EQ(data().coins, before);  // nothing until the pieces land
    EXPECT_EQ(eng::SoundMixer::Default().PlayCount("coin_tap"), taps + 1);
    app.Advance(2.5);
    EXPECT_EQ(pieces().FlyingCount(), 0);
    EXPECT_EQ(data().coins, before + 2);
    EXPECT_EQ(CounterCoins(), "31");
    // While it produces the popup is gone: a tap there reaches nothing of it.
    ASSERT_TRUE(TapPopup(0));
    app.Advance(0.1);
    EXPECT_EQ(data().coins, before + 2);
    EXPECT_EQ(pieces().FlyingCount(), 0);
}

TEST_F(Production, AtTheCapATapIsRefusedUntilABankIsBuilt) {
    World_CoinPopup* popup = CloseAGroup();
    ASSERT_NE(popup, nullptr);
    data().AddCoins(data().coins_max - data().coins);  // exactly at the cap
    const double atCap = data().coins;
    ASSERT_TRUE(TapPopup(0));
    app.Advance(0.2);
    EXPECT_TRUE(popup->waitForCollect);
    EXPECT_TRUE(popup->shown());
    EXPECT_EQ(data().coins, atCap);
    UI_Panel_Notifications* notes = UI_Panel_Notifications::Instance();
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->opened);
    EXPECT_EQ(drv.State("Canvas/Notifications/Box/Text").text, lang::T(World_CoinPopup::kCapReachedText));
    EXPECT_GT(drv.State("Canvas/Notifications/Box").alpha, 0.9f);
    nlohmann::json st = orvale::GameRunner::State();
    EXPECT_EQ(st["coinPopups"][0]["state"], "waiting_for_cap");
    EXPECT_EQ(st["notification"]["showing"], true);

    // A bank tile (from the developer menu until the shop sells them): the waiting popup pays.
    const int bankSounds = eng::SoundMixer::Default().PlayCount("bank_built");
    ASSERT_FALSE(data().buildingsList[13].tiles_prefabs.empty());
    AddCards(13, 0);
    ASSERT_TRUE(TapCard(0));
    PlaceOn(CastleNeighbour(3));
    Accept();
    EXPECT_EQ(data().builded_banks, 1);
    EXPECT_GT(data().coins_max, atCap);
    EXPECT_EQ(eng::SoundMixer::Default().PlayCount("bank_built"), bankSounds + 1);
    EXPECT_FALSE(popup->waitForCollect);
    EXPECT_EQ(popup->phase(), World_CoinPopup::Phase::producing);
    app.Advance(2.5);
    EXPECT_EQ(data().coins, atCap + 2);
    app.Advance(1.0);
    EXPECT_FALSE(notes->opened);
    EXPECT_EQ(drv.State("Canvas/Notifications/Box").alpha, 0.0f);
}

TEST_F(Production, ATaxCollectorMakesHousesPayByThemselves) {
    World_CoinPopup* popup = CloseAGroup();
    ASSERT_NE(popup, nullptr);
    const double before = data().coins;
    ASSERT_FALSE(data().buildingsList[12].tiles_prefabs.empty());
    AddCards(12, 0);
    ASSERT_TRUE(TapCard(0));
    PlaceOn(CastleNeighbour(3));
    Accept();
    EXPECT_EQ(data().builded_tax_collectors, 1);
    // The offered coins are collected at once, without a tap and without pieces.
    EXPECT_TRUE(popup->IsAutomatic());
    EXPECT_EQ(data().coins, before + 2);
    EXPECT_FALSE(popup->shown());
    EXPECT_EQ(pieces().FlyingCount(), 0);
    // Then the houses' production every three seconds.
    const double prod = data().buildingsList[0].actualProd;
    ASSERT_GT(prod, 0);
    app.Advance(3.1);
    EXPECT_EQ(data().coins, before + 2 + prod);
    app.Advance(3.0);
    EXPECT_EQ(data().coins, before + 2 + 2 * prod);
}

// The popup's coin and amount pill stand over the castle's labels: a label they would cover fades
// out while the popup shows, and comes back while the group produces its next coins.
TEST_F(Production, ALabelUnderAShownPopupStepsAsideUntilTheCoinsAreTaken) {
    World_CoinPopup* popup = CloseAGroup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->shown());
    auto rectOf = [](const eng::GameObject* g) {
        eng::UIRect r;
        EXPECT_TRUE(g && g->GetComponent<eng::RectTransform>()->GetScreenRect(r));
        return r;
    };
    auto overlap = [](const eng::UIRect& a, const eng::UIRect& b) {
        return std::min(a.xMax(), b.xMax()) > std::max(a.x, b.x) && std::min(a.yMax(), b.yMax()) > std::max(a.y, b.y);
    };
    const eng::UIRect coin = rectOf(popup->visual), pill = rectOf(popup->label);
    HexNodeGroupsLabelsManager& lm = *HexNodeGroupsLabelsManager::Instance();
    auto alpha = [](const UI_NodeGroupLabel* l) { return eng::CanvasGroup::InheritedAlpha(l->gameObject()); };
    auto hiddenInState = [](int groupNr) {
        const nlohmann::json st = orvale::GameRunner::State();
        for (const nlohmann::json& l : st["labels"])
            if (l["groupNr"] == groupNr) return l["hiddenByPopup"].get<bool>();
        return false;
    };
    int covered = 0;
    for (const UI_NodeGroupLabel* l : lm.activeLabels) {
        if (!l->gameObject()->activeInHierarchy() || l->closed) continue;
        const eng::UIRect r = rectOf(l->background->gameObject());
        const bool under = overlap(r, coin) || overlap(r, pill);
        SCOPED_TRACE("label of group " + std::to_string(l->groupNr));
        EXPECT_EQ(alpha(l), under ? 0.0f : 1.0f);
        EXPECT_EQ(hiddenInState(l->groupNr), under);
        covered += under;
    }
    ASSERT_GT(covered, 0) << "the popup covers no label here: the case shows nothing";

    ASSERT_TRUE(TapPopup(0));
    app.Advance(0.4);
    ASSERT_FALSE(popup->shown());
    for (const UI_NodeGroupLabel* l : lm.activeLabels) {
        if (!l->gameObject()->activeInHierarchy() || l->closed) continue;
        EXPECT_EQ(alpha(l), 1.0f) << "label of group " << l->groupNr;
        EXPECT_FALSE(hiddenInState(l->groupNr));
    }
}

}  // namespace

namespace {

// A popup the camera has left under the HUD: a tap on its point would reach the button above it
// (the bot's hurried player tapped one for 80 game minutes and opened the quests each time). The
// runner's tap brings it into the free part of the screen first, as a player's drag would.
TEST_F(Production, TheRunnerTapsAPopupUnderTheHudAfterBringingItIntoView) {
    orvale::Runner runner{app};
    orvale::GameRunner::AddCommands(runner, app);
    auto run = [&](const std::string& line) { return nlohmann::json::parse(runner.HandleLine(line)); };
    World_CoinPopup* popup = CloseAGroup();
    ASSERT_NE(popup, nullptr);
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    eng::EventSystem* es = eng::EventSystem::current();
    ASSERT_NE(es, nullptr);
    // Look further and further up the island until the popup sits under the dock at the bottom.
    eng::Vec3 s{};
    bool under = false;
    for (int i = 1; i < 400 && !under; ++i) {
        orvale::GameRunner::BringPointIntoView(popup->WorldPosition() + eng::Vec3{0, 0, 0.25f * float(i)});
        app.Step(1);
        s = cam->WorldToScreenPoint(popup->WorldPosition());
        if (s.z <= 0 || s.y < 0) break;
        // Another target than the popup (or a part of it) is topmost at its point.
        const eng::RaycastResult hit = es->Raycast({s.x, s.y});
        under = bool(hit);
        for (const eng::Transform* t = hit ? &hit.gameObject->transform() : nullptr; t && under; t = t->parent())
            under = t->gameObject() != popup->gameObject();
    }
    ASSERT_TRUE(under) << "the popup never went under the interface: the case shows nothing";
    const double coins = DataContainer::Instance()->coins;
    EXPECT_EQ(run(R"({"cmd":"tap_popup","index":0})")["ok"], true);
    EXPECT_EQ(popup->phase(), World_CoinPopup::Phase::producing) << "the tap reached the interface instead";
    run(R"({"cmd":"land_pieces"})");
    EXPECT_EQ(DataContainer::Instance()->coins, coins + 2);
}

}  // namespace

namespace {

// The runner's commands and state answer for the same play, as a bot sees it.
TEST_F(Production, TheRunnerTapsPopupsAndReportsThemWithThePiecesAndTheMessage) {
    orvale::Runner runner{app};
    orvale::GameRunner::AddCommands(runner, app);
    auto run = [&](const std::string& line) { return nlohmann::json::parse(runner.HandleLine(line)); };
    ASSERT_NE(CloseAGroup(), nullptr);
    nlohmann::json st = run(R"({"cmd":"state"})");
    ASSERT_EQ(st["coinPopups"].size(), 1u);
    EXPECT_EQ(st["coinPopups"][0]["state"], "offering");
    EXPECT_EQ(st["coinPopups"][0]["amount"], 2);
    EXPECT_EQ(st["coinPopups"][0]["type"], 0);
    EXPECT_EQ(st["coinPopups"][0]["onScreen"], true);

    EXPECT_EQ(run(R"({"cmd":"tap_popup","index":1})")["ok"], false);
    EXPECT_EQ(run(R"({"cmd":"tap_popup","index":0})")["ok"], true);
    st = run(R"({"cmd":"state"})");
    EXPECT_EQ(st["coinPopups"][0]["state"], "producing");
    int coinPieces = 0;
    for (const auto& p : st["rewardPieces"]["flying"]) coinPieces += p["kind"] == "coins_h";
    EXPECT_GE(coinPieces, 1);  // the first of two pieces of 1 left at once
    const double coins = st["economy"]["coins"];
    // Saving lands everything in the air first.
    run(R"({"cmd":"land_pieces"})");
    st = run(R"({"cmd":"state"})");
    EXPECT_TRUE(st["rewardPieces"]["flying"].empty());
    EXPECT_EQ(st["economy"]["coins"], coins + 2);

    EXPECT_EQ(run(R"({"cmd":"add_coins","amount":1e300})")["ok"], false);
    EXPECT_EQ(run(R"({"cmd":"add_coins","amount":500})")["ok"], true);
    run(R"({"cmd":"advance","seconds":3.2})");
    run(R"({"cmd":"tap_popup","index":0})");
    st = run(R"({"cmd":"state"})");
    EXPECT_EQ(st["coinPopups"][0]["state"], "waiting_for_cap");
    EXPECT_EQ(st["notification"]["showing"], true);
    EXPECT_EQ(st["notification"]["text"], lang::T(World_CoinPopup::kCapReachedText));
    EXPECT_EQ(st["sounds"]["byName"]["refuse"]["plays"].get<int>() >= 1, true);
}

}  // namespace
