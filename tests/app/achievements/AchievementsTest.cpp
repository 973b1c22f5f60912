// Achievements as a player earns them: a level taken in the level-up panel, a group closed on the
// board, a type unlocked in the shop, each reported to the local game service; the trophy button
// opens the service's screen once per two seconds; the screen lists what was earned and when.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/headless/GameRunner.h"
#include "app/scene/AchievementsView.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/persistence/SavingScript.h"
#include "game/progression/GPGSIds.h"
#include "game/progression/SystemAchievements.h"
#include "game/progression/UI_Panel_LevelUp.h"
#include "game/shop/UI_Button_AddCards.h"
#include "game/shop/UI_Panel_AddCards.h"
#include "platform/services/GameService.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/RectTransform.h"
#include "tests/app/scene/GameSceneFixture.h"

namespace {

using Ids = std::vector<std::string>;

// Drives the achievement system by taps and direct calls and checks the results in three places:
// the identifiers SystemAchievements gathers in `reported`, the local service's own records, and
// the rows on the screen. A reporting test notes the length of `reported` before it acts and then
// compares what ReportedSince returns, so earlier reports do not count. The helpers here take a
// level, close a group or tap the trophy, and ShopUnlock adds the scrolling that shop widgets need
// before a tap. A log capture has to exist before the action whose lines it checks.
class Achievements : public GameSceneTest {
  protected:
    // These accessors ask for the current instance on each call instead of keeping a pointer,
    // since a test may run SetUp again or load the scene anew halfway through.
    SystemAchievements& sys() { return *SystemAchievements::Instance(); }
    AchievementsView& view() { return *AchievementsView::Instance(); }
    eng::GameService& service() { return eng::GameService::Default(); }
    // What was reported since `from` (an index into the reports).
    Ids ReportedSince(size_t from) { return Ids(sys().reported.begin() + long(from), sys().reported.end()); }

    // Offers the level-up of `type` from `level` and takes it in the panel, plainly or through
    // the offer.
    void TakeLevel(int type, int level, bool offer) {
        UI_Panel_HUD::Instance()->AddOrUpdateResourceTxt(type);
        // The level is written before the target is updated, and the balance is then topped up to
        // 12 * level + 12. For level 7 that is 96, and AddResource is given only what the balance
        // lacks.
        data().resources_targets_lvls[size_t(type)] = level;
        data().UpdateResourceTarget(type);
        data().AddResource(type, 12.0 * level + 12 - data().resources[size_t(type)]);
        app.Advance(0.1);
        ASSERT_TRUE(drv.TapWidget("Canvas/HUD/Row/View/Content/Resource" + std::to_string(type))) << drv.lastError();
        // The panel is checked only after this wait; a shorter one could look at it before it
        // counts as opened.
        app.Advance(1.1);
        ASSERT_TRUE(UI_Panel_LevelUp::Instance()->panelOpened);
        ASSERT_TRUE(drv.TapWidget(std::string("Canvas/Windows/LevelUp/Card/") + (offer ? "Offer" : "Collect")))
            << drv.lastError();
        app.Advance(0.1);
        // A failed ASSERT leaves only this helper, not the test that called it. This last one
        // shows that the panel raised the level by exactly one, which the expected thresholds
        // depend on.
        ASSERT_EQ(data().resources_targets_lvls[size_t(type)], level + 1);
    }
    // A houses tile turned onto the castle's houses edge: a closed group of two.
    void CloseAGroup() {
        AddCards(0, 0);
        ASSERT_TRUE(TapCard(0));
        PlaceOn(CastleNeighbour(0));
        for (int i = 0; i < 3; ++i) Turn("R");
        Accept();
        app.Advance(1.0);
    }
    // The result says whether the tap landed on the button, not whether the screen opened: a tap
    // inside the two-second wait still returns true. The single frame lets the tap take effect
    // before the caller looks.
    bool TapTrophy() {
        bool ok = drv.TapWidget("Canvas/HUD/Right/Achievements");
        app.Step(1);
        return ok;
    }
};

// The sizes add up as 12 level lists of 8, which is 96, plus 7 group entries and 12 unlock
// entries: 115.
TEST_F(Achievements, TheTableHoldsFourteenListsOf115DistinctIdentifiers) {
    const auto& lists = GPGSIds::Lists();
    ASSERT_EQ(lists.size(), 14u);
    std::vector<size_t> sizes;
    for (const auto& l : lists) sizes.push_back(l.ids->size());
    EXPECT_EQ(sizes, (std::vector<size_t>{8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 7, 12}));
    const Ids all = GPGSIds::All();
    EXPECT_EQ(all.size(), 115u);
    // A set drops duplicates, so an equal count proves that no identifier appears twice across the
    // lists.
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 115u);
    for (const std::string& id : all) EXPECT_EQ(id.size(), 18u) << id;
    // The lists are declared in their own order: vineyard fifth, apple orchard eleventh.
    EXPECT_STREQ(lists[4].name, "achievement_lvl_up_vineyard");
    // The declared order is not the type order: the apple orchard is at index 10 here, while its
    // type number is 4. Code that picks a list by type must not index Lists() with it.
    EXPECT_STREQ(lists[10].name, "achievement_lvl_up_apple_orchard");
}

// The check reports the whole run of thresholds up to the current level, not just the newest.
// Level 8 therefore gives the first three entries of the list, and a level below the first
// threshold gives none.
TEST_F(Achievements, ALevelReportsEveryThresholdReachedOfItsTypesList) {
    struct Case {
        const char* name;
        int type, level;
        const std::vector<std::string>* list;  // null: nothing reported
        int entries;
    };
    const Case cases[] = {
        {"level 8 of wheat: thresholds 3, 5, 8", 2, 8, &GPGSIds::achievement_lvl_up_wheat_farms, 3},
        {"level 2: below the first threshold", 2, 2, nullptr, 0},
        {"level 3 of houses: the first", 0, 3, &GPGSIds::achievement_lvl_up_houses, 1},
        {"type 4 is the apple orchard, whatever the declared order", 4, 20, &GPGSIds::achievement_lvl_up_apple_orchard,
         8},
        {"type 6 is industry", 6, 10, &GPGSIds::achievement_lvl_up_industry, 4},
        {"type 11 is the gold mines", 11, 25, &GPGSIds::achievement_lvl_up_gold_mines, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t from = sys().reported.size();
        // The level is set directly, without the panel, so the case tests only how Check_LvlUp
        // chooses the list and the number of entries.
        data().resources_targets_lvls[size_t(c.type)] = c.level;
        sys().Check_LvlUp(c.type);
        const Ids want = c.list ? Ids(c.list->begin(), c.list->begin() + c.entries) : Ids{};
        EXPECT_EQ(ReportedSince(from), want);
    }
}

TEST_F(Achievements, TakingALevelInThePanelReportsItPlainOrThroughTheOffer) {
    for (bool offer : {false, true}) {
        SCOPED_TRACE(offer ? "through the offer" : "plain collection");
        // Called by hand so that the second pass does not build on the level taken in the first.
        // The report index is read after it for the same reason.
        SetUp();
        const size_t from = sys().reported.size();
        TakeLevel(2, 7, offer);  // to level 8
        const Ids want(GPGSIds::achievement_lvl_up_wheat_farms.begin(),
                       GPGSIds::achievement_lvl_up_wheat_farms.begin() + 3);
        EXPECT_EQ(ReportedSince(from), want);
        for (const std::string& id : want) {
            const eng::Achievement* a = service().Find(id);
            ASSERT_NE(a, nullptr) << id;
            EXPECT_TRUE(a->completed);
        }
        // Level 8 reaches three thresholds, so the fourth entry must still be unknown to the
        // service.
        EXPECT_EQ(service().Find(GPGSIds::achievement_lvl_up_wheat_farms[3]), nullptr);
    }
}

// The two sizes are planted before the group closes, because closing one group checks the largest
// size of every type, not only the type just built.
TEST_F(Achievements, ClosingAGroupReportsEachThresholdOnceForEveryTypeThatReachedIt) {
    data().maxGroupsSizeCreated[3] = 12;
    data().maxGroupsSizeCreated[1] = 5;
    const size_t from = sys().reported.size();
    CloseAGroup();  // houses: a group of two, below every threshold
    ASSERT_EQ(data().maxGroupsSizeCreated[0], 2);
    ASSERT_EQ(sys().checkBuildgroupsCalls, 1);
    const auto& g = GPGSIds::achievement_build_groups;
    // Type 1 with size 5 reaches one threshold and type 3 with size 12 reaches four, five reports
    // in all. The first entry appears twice because each type reports for itself and nothing
    // merges the repeats.
    EXPECT_EQ(ReportedSince(from), (Ids{g[0], g[0], g[1], g[2], g[3]}));
}

TEST_F(Achievements, AnIndexPastItsListIsSkippedWithALogLine) {
    struct Case {
        const char* name;
        std::function<void(SystemAchievements&)> call;
        const char* line;
    };
    // Most cases use the first index past the end, such as 12 for a list whose valid entries are 0
    // to 11, to catch a bound that is off by one. The negative ones check the lower bound.
    const Case cases[] = {
        {"an unlocked type past the twelve", [](SystemAchievements& s) { s.Complete_UnlockTiles(12); },
         "unlock-tiles entry 12 is outside its list of 12"},
        {"a group entry past the seven", [](SystemAchievements& s) { s.Complete_Buildgroups(7); },
         "build-group entry 7 is outside its list of 7"},
        {"a level entry past the eight", [](SystemAchievements& s) { s.Complete_LvlUp(0, 8); },
         "level-up entry 8 is outside its list of 8"},
        {"a type without level achievements", [](SystemAchievements& s) { s.Complete_LvlUp(12, 0); },
         "type 12 has no level achievements"},
        {"a level check of no type", [](SystemAchievements& s) { s.Check_LvlUp(-1); }, "no level of type -1"},
        {"a negative entry", [](SystemAchievements& s) { s.Complete_UnlockTiles(-1); },
         "unlock-tiles entry -1 is outside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case keeps a line logged by one case from satisfying the next.
        eng::Log::Capture log;
        const size_t sent = sys().reported.size();
        const int skipped = sys().reportsSkipped;
        c.call(sys());
        EXPECT_EQ(sys().reported.size(), sent);
        // A skipped call must be counted exactly once and send nothing.
        EXPECT_EQ(sys().reportsSkipped, skipped + 1);
        EXPECT_TRUE(log.Contains(c.line));
    }
}

// The shop's helpers: the tile shop's button sits after the last card of the dock.
class ShopUnlock : public Achievements {
  protected:
    bool OpenShop() {
        auto* content = stack().scrollRectcontent;
        auto* viewRect = content->gameObject()->parent()->GetComponent<eng::RectTransform>();
        const float x = stack().button_addTiles->anchoredPosition.x;
        // Centres the button in the dock's view, held within the scroll range. With a view 1000
        // wide, content 3000 wide and the button at 2900, 500 - 2900 = -2400 is held to -2000.
        // Content narrower than the view makes both limits 0, which also keeps the lower limit of
        // std::clamp from passing the upper.
        content->anchoredPosition.x = std::clamp(viewRect->rect().width * 0.5f - x,
                                                 std::min(0.0f, viewRect->rect().width - content->sizeDelta.x), 0.0f);
        app.Step(1);
        bool ok = drv.TapWidget("Canvas/Dock/Content/AddTiles");
        app.Advance(0.4);
        return ok;
    }
    // Scrolls the list until the entry is within reach and taps the named part of it. Returns
    // false when there is no such entry or the tap does not land.
    bool TapPart(const std::string& page, int id, const std::string& part) {
        eng::GameObject* b = app.engine().scene()->Find(page + std::to_string(id));
        if (!b) return false;
        auto* content = b->parent()->GetComponent<eng::RectTransform>();
        float y = -b->GetComponent<eng::RectTransform>()->anchoredPosition.y;
        // The offset starts at minus half the content's height and rises by however far the entry
        // lies beyond 500 units. For a height of 4000 and an entry 1300 down it is -2000 + 800 =
        // -1200; entries within the first 500 leave the list at its start.
        content->anchoredPosition = {0, -0.5f * content->sizeDelta.y + std::max(0.0f, y - 500.0f)};
        app.Step(1);
        return drv.TapWidget(page + std::to_string(id) + "/" + part);
    }
    const std::string kSheet = "Canvas/AddCardsPanel/Sheet";
};

TEST_F(ShopUnlock, UnlockingATypeReportsItsEntryAndASpecialTypePastTheListIsSkipped) {
    data().crowns = 100;
    // A later type was unlocked first: the count keeps the highest, yet the report is the type
    // just unlocked, or its achievement could never be earned.
    data().buildingsUnlocked_count = 5;
    ASSERT_TRUE(OpenShop());
    size_t from = sys().reported.size();
    ASSERT_TRUE(TapPart(kSheet + "/List/PageBasic/Content/Basic", 1, "Side")) << drv.lastError();
    ASSERT_EQ(data().buildingsUnlocked[1], 1);
    EXPECT_EQ(data().buildingsUnlocked_count, 5);
    EXPECT_EQ(ReportedSince(from), Ids{GPGSIds::achievement_unlock_tiles[1]});

    // The bank (catalogue index 13) has no unlock achievement: skipped, no crash.
    data().buildingsUnlocked[13] = 0;
    // The price is fixed here so that the purchase does not hang on the catalogue's value. It has
    // to fit in what the first unlock left of the 100 crowns.
    data().buildings_unlockCost[13] = 30;
    ASSERT_TRUE(drv.TapWidget(kSheet + "/List/TabSpecial"));
    app.Advance(0.1);
    eng::Log::Capture log;
    from = sys().reported.size();
    ASSERT_TRUE(TapPart(kSheet + "/List/PageSpecial/Content/Special", 13, "Lock")) << drv.lastError();
    ASSERT_EQ(data().buildingsUnlocked[13], 1);
    // Both unlocks reached the check, so the empty report below comes from the bounds test and not
    // from a check that never ran.
    EXPECT_EQ(sys().checkUnlockTilesCalls, 2);
    EXPECT_TRUE(ReportedSince(from).empty());
    EXPECT_TRUE(log.Contains("unlock-tiles entry 13 is outside its list of 12"));
}

TEST_F(Achievements, TwoTapsWithinTwoSecondsOpenTheScreenOnce) {
    UI_Panel_HUD::Instance()->ShowAllButtons2();  // what level 2 shows, the trophy with it
    app.Step(2);
    ASSERT_TRUE(TapTrophy()) << drv.lastError();
    EXPECT_TRUE(view().IsOpen());
    ASSERT_TRUE(drv.TapWidget("Canvas/Achievements/Card/Close")) << drv.lastError();
    EXPECT_FALSE(view().IsOpen());
    app.Advance(1.0);
    EXPECT_TRUE(TapTrophy());  // the button stands, the tap is ignored
    EXPECT_FALSE(view().IsOpen());
    // The service's requests and the view's openings are counted apart, so an ignored tap has to
    // stop before either of them.
    EXPECT_EQ(service().AchievementsUIRequests(), 1);
    EXPECT_EQ(view().opens, 1);
    app.Advance(1.1);  // past the two seconds
    // This tap comes about 2.1 s after the first but only 1.1 s after the ignored one. That it
    // opens the screen shows that an ignored tap does not start the wait again.
    ASSERT_TRUE(TapTrophy());
    EXPECT_TRUE(view().IsOpen());
    EXPECT_EQ(view().opens, 2);
    EXPECT_EQ(service().AchievementsUIRequests(), 2);
}

TEST_F(Achievements, TheScreenShowsWhatWasEarnedAndWhenAndTheRunnerSaysSo) {
    data().resources_targets_lvls[0] = 5;
    sys().Check_LvlUp(0);  // houses 3 and 5
    UI_Panel_HUD::Instance()->ShowAllButtons2();
    app.Step(2);
    ASSERT_TRUE(TapTrophy());
    ASSERT_TRUE(view().IsOpen());
    EXPECT_EQ(view().EarnedCount(), 2);
    const std::string first = GPGSIds::achievement_lvl_up_houses[0];
    const std::string earnedPath = "Canvas/Achievements/Card/List/Content/Row_" + first;
    EXPECT_EQ(drv.State(earnedPath + "/Name").plainText, "Houses, level 3");
    EXPECT_EQ(drv.State(earnedPath + "/Description").plainText, "Raise Houses to level 3");
    // Searching with rfind at position 0 is a prefix test. The rest of the text depends on the
    // clock, so it is left open.
    EXPECT_EQ(drv.State(earnedPath + "/Status").plainText.rfind("Earned 20", 0), 0u);
    const std::string later = "Canvas/Achievements/Card/List/Content/Row_" + GPGSIds::achievement_lvl_up_houses[2];
    EXPECT_EQ(drv.State(later + "/Status").plainText, "Not yet earned");

    // The runner's state must agree with the screen: all 115 entries are listed, earned or not,
    // and two reports were sent for the two thresholds.
    const nlohmann::json st = orvale::GameRunner::State()["achievements"];
    EXPECT_EQ(st["list"].size(), 115u);
    EXPECT_EQ(st["earned"], 2);
    EXPECT_TRUE(st["screen"]["shown"].get<bool>());
    EXPECT_EQ(st["system"]["reports"]["sent"], 2);
    for (const auto& a : st["list"])
        if (a["id"] == first) {
            EXPECT_TRUE(a["earned"].get<bool>() && a["when"].is_string());
        }

    // Far down the list, the last unlock row can be brought into view and read.
    const std::string last = GPGSIds::achievement_unlock_tiles[11];
    ASSERT_TRUE(view().ScrollTo(last));
    app.Step(1);
    const float screenH = float(app.engine().app().screenHeight);
    // A row counts as in view when its whole name lies between the bottom and the top of the
    // screen; a partly cut name does not.
    const auto inView = [&](const std::string& path) {
        const eng::UIRect r = drv.State(path + "/Name").screenRect;
        return r.y >= 0 && r.y + r.height <= screenH;
    };
    EXPECT_TRUE(inView("Canvas/Achievements/Card/List/Content/Row_" + last));
    // The earned row near the top has to be out of view now, which proves that the list moved and
    // does not simply fit on the screen.
    EXPECT_FALSE(inView(earnedPath));
}

TEST_F(Achievements, SignInAtStartLogsTheServicesAnswers) {
    eng::Log::Capture log;
    app.Advance(4.2);  // activated after 1 s, signed in 3 s later
    EXPECT_TRUE(service().IsActivated());
    EXPECT_TRUE(service().IsAuthenticated());
    EXPECT_TRUE(log.Contains("Authentication successful"));
    EXPECT_TRUE(log.Contains("Got 115 achievement descriptions"));
    EXPECT_TRUE(log.Contains("Achievement Descriptions:\n\t" + GPGSIds::achievement_lvl_up_houses[0] +
                             " Houses, level 3 Raise Houses to level 3\n"));
    // The player's achievements: none yet, or those an earlier game in this store earned.
    size_t held = 0;
    // `held` is read in the next statement, so this relies on the callback running before
    // LoadAchievements returns.
    service().LoadAchievements([&](const auto& list) { held = list.size(); });
    EXPECT_TRUE(log.Contains(held == 0 ? std::string("Error: no achievements found")
                                       : "Got " + std::to_string(held) + " achievements"));

    // With failure switched on, the sign-in and the report each log their own error, and the
    // report is counted as failed. The same identifier goes through once failure is off, so a
    // failed report does not bar a later try.
    service().SetSimulateFailure(true);
    sys().login();
    EXPECT_TRUE(log.Contains("Authentication failed"));
    sys().ReportAchievement(GPGSIds::achievement_build_groups[0]);
    EXPECT_TRUE(log.Contains("Failed to report achievement"));
    EXPECT_EQ(sys().reportsFailed, 1);
    service().SetSimulateFailure(false);
    sys().ReportAchievement(GPGSIds::achievement_build_groups[0]);
    EXPECT_TRUE(log.Contains("Reported achievement"));
}

TEST_F(Achievements, EarnedAchievementsOutliveARestartAndADamagedRecordStartsEmpty) {
    sys().ReportAchievement(GPGSIds::achievement_unlock_tiles[3]);
    // The report alone must have written the record: the test asks for no save before it loads the
    // scene again.
    ASSERT_TRUE(SavingScript::Store().Has(eng::GameService::kStoreKey));
    app.LoadScene(1);
    app.Advance(0.1);
    // Looked up again after the scene has loaded, so the entry found is the one read back from the
    // store.
    const eng::Achievement* a = service().Find(GPGSIds::achievement_unlock_tiles[3]);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->completed);

    // The record breaks off before the identifier's value, so it cannot be parsed. Loading the
    // scene must then give an empty list and at least one log line, not a crash or the entries
    // held before.
    ASSERT_TRUE(SavingScript::Store().Set(eng::GameService::kStoreKey, "{\"achievements\":[{\"id\":"));
    eng::Log::Capture log;
    app.LoadScene(1);
    app.Advance(0.1);
    EXPECT_EQ(service().Find(GPGSIds::achievement_unlock_tiles[3]), nullptr);
    EXPECT_FALSE(log.Lines().empty());
    EXPECT_EQ(AchievementsView::Instance()->EarnedCount(), 0);
}

}  // namespace
