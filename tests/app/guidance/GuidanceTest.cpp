// The first-run tutorial's gates and steps, the level-up panel and the quests, in the game scene.
#include <set>
#include <string>
#include <vector>

#include "game/hud/UI_Panel_HUD.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "game/lang/Texts.h"
#include "game/progression/QuestsSystem.h"
#include "game/progression/UI_Panel_LevelUp.h"
#include "game/progression/UI_Panel_Quest.h"
#include "game/rewards/Ads_Controller.h"
#include "game/ui/UI_Windows.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/app/scene/GameSceneFixture.h"

namespace {

// A new game, as a player's starts: in the tutorial.
class NewGameTest : public GameSceneTest {
  protected:
    // The flag is set in the constructor because GoogleTest constructs the fixture before it calls
    // SetUp, so the choice is already made when any set-up code reads it.
    NewGameTest() { startPastTutorial = false; }
    UI_Tutorial& tut() { return *UI_Tutorial::Instance(); }
    // A gate of its own on a fresh button, counting the actions it lets through.
    UI_Tutorial_ButtonBlock* Gate(int s1, int s2 = -1, int s3 = -1, int b = -1, int nr2 = -1) {
        // Each call makes another object with its own button, so a gate left over from an earlier
        // call does not hear the click raised on this one. A step argument left at -1 names no
        // step.
        eng::GameObject* obj = app.scene()->CreateObject("TestButton");
        auto* button = obj->AddComponent<eng::Button>();
        // The action captures the fixture and counts there, so a test learns whether the gate let
        // a click through by comparing `actions` before and after it.
        auto* g = UI_Tutorial_ButtonBlock::Attach(
            button, [this] { ++actions; }, s1, s2, s3, b);
        // This id is not among the arguments of Attach, so it is written afterwards, and before
        // the test raises the click. The table below shows its effect on step 2: with 0 the
        // tutorial moves on, with 3 the action runs but the step stays.
        g->nr2buttonID = nr2;
        return g;
    }
    // GoogleTest builds a new fixture for each test, so this starts at 0 there. A test that goes
    // through several cases in one body has to reset it itself.
    int actions = 0;
};

TEST_F(NewGameTest, ANewGameOpensStepZeroWithTheHudHidden) {
    EXPECT_TRUE(tut().Running());
    EXPECT_EQ(tut().tutNr, 0);
    EXPECT_TRUE(tut().LayerShown());
    EXPECT_EQ(drv.TextOf("Canvas/Tutorial/TextBox/Text"), lang::T(tut().texts_tutorial_main[0]));
    UI_Panel_HUD& hud = *UI_Panel_HUD::Instance();
    // The HUD is hidden by the alpha of its canvas group, while the quests button is switched off
    // as an object. The two are separate mechanisms, hence the separate checks.
    EXPECT_EQ(hud.cg->alpha, 0);
    EXPECT_FALSE(hud.button_quests->activeSelf());
    // One tutorial in the scene, the layer the texts and hands are on.
    std::vector<std::string> tutorials;
    for (const orvale::TreeEntry& e : drv.Tree(true))
        for (const std::string& c : e.components)
            if (c == "UI_Tutorial") tutorials.push_back(e.path);
    // Comparing the whole list catches a second UI_Tutorial as well as a missing one or one under
    // another path.
    EXPECT_EQ(tutorials, std::vector<std::string>{"Canvas/Tutorial"});
    // The instance that `tut()` hands out has to be the component on that object, or the other
    // tests would be changing a tutorial that is not the one on the canvas.
    EXPECT_EQ(drv.Find("Canvas/Tutorial")->GetComponent<UI_Tutorial>(), &tut());
}

// Each row: the tutorial's state, a gate's steps; whether its action runs and where the tutorial
// stands after the click.
TEST_F(NewGameTest, GatesLetClicksThroughOnlyOnTheirSteps) {
    // The rows fill these in order. In them bankDone is -1 before the bank tutorial has begun, 0
    // while it runs and 1 once it is over. The step fields of the gate (s1, s2, b) use -1 for
    // "none".
    struct Case {
        const char* what;
        int initDone, bankDone, step, bankStep;
        int s1, s2, b, nr2;
        bool runs;
        int stepAfter, bankStepAfter;
    };
    const std::vector<Case> cases = {
        {"a step-0 button on step 1", 0, -1, 1, 0, 0, -1, -1, -1, false, 1, 0},
        {"a step-0 button on step 0 moves on", 0, -1, 0, 0, 0, -1, -1, -1, true, 1, 0},
        {"the second step of a button", 0, -1, 10, 0, 0, 10, -1, -1, true, 11, 0},
        {"after the tutorial a step-0 button always works", 1, -1, 3, 0, 0, -1, -1, -1, true, 3, 0},
        {"a pack other than entry 0 on step 2 stays on 2", 0, -1, 2, 0, 2, -1, -1, 3, true, 2, 0},
        {"the pack of entry 0 on step 2 moves on", 0, -1, 2, 0, 2, -1, -1, 0, true, 3, 0},
        {"the bank step's button moves the bank tutorial on", 1, 0, 12, 1, -1, -1, 1, -1, true, 12, 2},
        {"another bank step's button is ignored", 1, 0, 12, 1, -1, -1, 0, -1, false, 12, 1},
        {"a gate with no bank step waits out the bank tutorial", 1, 0, 12, 0, 5, -1, -1, -1, false, 12, 0},
        {"after the bank tutorial every gate works", 1, 1, 12, 2, -1, -1, 0, -1, true, 12, 2},
    };
    // Worked row: "the second step of a button" has the tutorial on step 10 and a gate for steps 0
    // and 10. The click matches the second one, so the action runs once and tutNr becomes 11.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state is written straight into the fields because all rows share one scene. Each row
        // overwrites what the clicks of the row before it left behind, so the rows can be
        // reordered.
        tut().initTutorialDone = c.initDone;
        tut().bankTutorialDone = c.bankDone;
        tut().tutNr = c.step;
        tut().bankTutNr = c.bankStep;
        actions = 0;
        UI_Tutorial_ButtonBlock* g = Gate(c.s1, c.s2, -1, c.b, c.nr2);
        // Raising the event directly skips the raycast, so the result depends on the gate alone
        // and not on where the button lies or what covers it.
        g->button->onClick.Raise();
        EXPECT_EQ(actions, c.runs ? 1 : 0);
        EXPECT_EQ(tut().tutNr, c.stepAfter);
        EXPECT_EQ(tut().bankTutNr, c.bankStepAfter);
    }
}

TEST_F(NewGameTest, StepEightCountsThreeTurnsAlsoDuringATurn) {
    tut().tutNr = 8;
    // The first tap, made while no turn is allowed, brings the counter to 1. The first two taps of
    // the loop bring it to 3, which moves the tutorial to step 9. The loop's last tap then meets a
    // gate that knows step 8 alone, so the action count stays at 3.
    UI_Tutorial_ButtonBlock* g = Gate(8);
    builder().canRotate = false;  // a turn under way: the tap waits its turn, and counts
    g->button->onClick.Raise();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(tut().tutNr8_nr, 1);
    builder().canRotate = true;
    for (int i = 0; i < 3; ++i) g->button->onClick.Raise();
    EXPECT_EQ(actions, 3) << "the fourth tap comes on step 9";
    EXPECT_EQ(tut().tutNr, 9);
}

TEST_F(NewGameTest, AStepOpensOnlyFromTheStepBefore) {
    // Asking for step 5 from step 3 leaves the tutorial where it was, and the same call from step
    // 4 goes through. A late or repeated request therefore cannot skip a step.
    tut().tutNr = 3;
    tut().TutorialStep(5);
    EXPECT_EQ(tut().tutNr, 3);
    tut().tutNr = 4;
    tut().TutorialStep(5);
    EXPECT_EQ(tut().tutNr, 5);
}

TEST_F(NewGameTest, TheStepsSendTheirEventsInOrderAndTheLastOkEndsTheTutorial) {
    // The default analytics object outlives a single test, and opening the scene can already have
    // sent events. Without the reset those would end up in the list compared below.
    eng::Analytics::Default().Reset();
    eng::Analytics::Default().SetFileEnabled(false);
    tut().tutNr = 0;
    // Step 0 is opened again by hand because the reset dropped whatever its first opening sent,
    // and the expected list begins with `tutorial_start_0`.
    tut().OpenTutorialStep(0);
    // Twelve calls go from step 0 to step 12, and the thirteenth stands for the last OK. That one
    // ends the tutorial without opening a step, so 13 calls plus the opening give 13 events,
    // numbered 0 to 12.
    for (int i = 0; i < 13; ++i) tut().TutorialStep_Next();
    std::vector<std::string> names;
    // Searching with rfind from position 0 matches a prefix and nothing further in, so events that
    // do not belong to the tutorial are left out of the comparison.
    for (const auto& e : eng::Analytics::Default().Events())
        if (e.name.rfind("tutorial_", 0) == 0) {
            names.push_back(e.name);
            EXPECT_EQ(e.value, 1);
        }
    std::vector<std::string> want;
    for (int i = 0; i <= 12; ++i) want.push_back("tutorial_start_" + std::to_string(i));
    EXPECT_EQ(names, want);
    EXPECT_EQ(tut().initTutorialDone, 1);
    EXPECT_FALSE(tut().LayerShown());
    EXPECT_TRUE(UI_Panel_HUD::Instance()->button_quests->activeSelf());
}

TEST_F(NewGameTest, TheBankTutorialRunsItsThreeStepsOnce) {
    eng::Analytics::Default().Reset();
    eng::Analytics::Default().SetFileEnabled(false);
    // The main tutorial has to be over before the bank tutorial opens. This comes after the reset,
    // so the exact list below also shows that skipping sends no event of its own.
    tut().SkipMainTutorial();
    tut().OpenTutorialStepBanks(0);
    EXPECT_EQ(tut().bankTutorialDone, 0);
    EXPECT_TRUE(tut().LayerShown());
    // Opening sends the event of step 0, the first two calls send those of steps 1 and 2, and the
    // third closes the layer and sends nothing.
    tut().BankTutorialStep_Next();
    tut().BankTutorialStep_Next();
    tut().BankTutorialStep_Next();
    EXPECT_EQ(tut().bankTutorialDone, 1);
    EXPECT_FALSE(tut().LayerShown());
    std::vector<std::string> names;
    for (const auto& e : eng::Analytics::Default().Events()) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"tutorial_bank_0", "tutorial_bank_1", "tutorial_bank_2"}));
}

// During the tutorial tiles go only where the tutorial says.
TEST_F(NewGameTest, TheGuidedPlacementsTakeOnlyTheirFixedCells) {
    AddCards(0, 0, 2);
    // The tutorial is put on step 3 by hand, so the first card's gate has to be given the same
    // number. Otherwise the tap on the card would not be let through.
    tut().tutNr = 3;
    stack().cards[0]->gate->canClickNumber = 3;
    ASSERT_TRUE(TapCard(0));
    EXPECT_EQ(tut().tutNr, 4);
    // The wrong cell is still a neighbour of the castle, so a refusal comes from the tutorial and
    // not from a cell out of reach. If neighbour 0 happens to be the guided cell, neighbour 1 is
    // taken.
    const int other = CastleNeighbour(0) == UI_Tutorial::kFirstTileCell ? CastleNeighbour(1) : CastleNeighbour(0);
    // The assertion covers the delivery of the tap. Whether the board refused the tile shows in
    // `placedTileMode` after half a second.
    ASSERT_TRUE(TapCell(other));
    app.Advance(0.5);
    EXPECT_FALSE(builder().placedTileMode) << "cell " << other << " took the tile";
    ASSERT_TRUE(TapCell(UI_Tutorial::kFirstTileCell));
    app.Advance(0.5);
    EXPECT_TRUE(builder().tileStanding());
    EXPECT_EQ(tut().tutNr, 5);
}

// ---- level-up ----

class LevelUpTest : public GameSceneTest {
  protected:
    UI_Panel_LevelUp& panel() { return *UI_Panel_LevelUp::Instance(); }
    // Brings resource 0 exactly to its target at the given level and opens the panel by tapping
    // the HUD. The tests after this rely on the panel being open when it returns. It returns void
    // because the ASSERT macros need that.
    void OfferLevelUp(int level) {
        data().resources_targets_lvls[0] = level;
        data().UpdateResourceTarget(0);
        // The target at level n is 12 * n + 12, and what is already held is subtracted. For level
        // 2 that is 36, so with 10 in hand 26 are added.
        data().AddResource(0, 12.0 * level + 12 - data().resources[0]);
        app.Advance(0.1);
        ASSERT_TRUE(drv.TapWidget("Canvas/HUD/Row/View/Content/Resource0")) << drv.lastError();
        app.Advance(1.1);
        ASSERT_TRUE(panel().panelOpened);
    }
    // Crowns reach the counter as flying pieces. Landing them all at once lets a test read the
    // final amount without waiting for the flight.
    void LandCrowns() {
        UI_ResourcesPopupController::Instance()->LandAllPieces();
        app.Advance(0.1);
    }
};

TEST_F(LevelUpTest, CollectingPaysTheCrownsShownAndSetsTheNextTarget) {
    OfferLevelUp(0);
    EXPECT_EQ(panel().reward, 4);
    const double before = data().crowns;
    ASSERT_TRUE(drv.TapWidget("Canvas/Windows/LevelUp/Card/Collect"));
    LandCrowns();
    EXPECT_DOUBLE_EQ(data().crowns, before + 4);
    EXPECT_EQ(data().resources_targets_lvls[0], 1);
    EXPECT_EQ(data().resources_targets[0], 24);
    // The resource is not spent by collecting: the 12 that met the old target stay and count
    // toward the next one, 24.
    EXPECT_DOUBLE_EQ(data().resources[0], 12);
    app.Advance(1.2);
    EXPECT_FALSE(panel().panelOpened);
}

TEST_F(LevelUpTest, TheOfferPaysTwiceThroughTheRewardOffers) {
    OfferLevelUp(2);
    const double before = data().crowns;
    ASSERT_TRUE(drv.TapWidget("Canvas/Windows/LevelUp/Card/Offer")) << drv.lastError();
    // Tapping the offer registers the reward under this name. The crowns come later, with the
    // claim.
    EXPECT_EQ(Ads_Controller::Instance()->instantRewards, std::vector<std::string>{"lvlUp"});
    // The offer opens the reward panel; its claim sends the doubled crowns to the counter.
    app.Advance(1.1);
    ASSERT_TRUE(drv.TapWidget("Canvas/Windows/Reward/Card/Claim")) << drv.lastError();
    LandCrowns();
    // The 16 crowns are the doubled reward, so a plain collect at this level would pay 8. The
    // level still rises by one, to 3, which gives the target 12 * 3 + 12 = 48.
    EXPECT_DOUBLE_EQ(data().crowns, before + 16);
    EXPECT_EQ(data().resources_targets_lvls[0], 3);
    EXPECT_EQ(data().resources_targets[0], 48);
    EXPECT_FALSE(panel().panelOpened);
}

TEST_F(LevelUpTest, ReachingLevelTwoByCollectingRevealsTheShopAndSettings) {
    UI_Panel_HUD& hud = *UI_Panel_HUD::Instance();
    ASSERT_FALSE(hud.button_shop->activeSelf());
    OfferLevelUp(1);
    ASSERT_TRUE(drv.TapWidget("Canvas/Windows/LevelUp/Card/Collect"));
    // No time is advanced after the tap, so the buttons have to appear in the same call that
    // raises the level from 1 to 2.
    EXPECT_TRUE(hud.button_shop->activeSelf());
    EXPECT_TRUE(hud.button_settings->activeSelf());
}

TEST_F(LevelUpTest, ASecondTapWithinTheSecondPaysNothingMore) {
    OfferLevelUp(0);
    const double before = data().crowns;
    // The handlers are called back to back with no time passing, as with hasty taps. One payment
    // of 4 and one level gained show that the second collect and the offer were both ignored.
    panel().ButtonCollect();
    panel().ButtonCollect();
    panel().ButtonAD();
    LandCrowns();
    EXPECT_DOUBLE_EQ(data().crowns, before + 4);
    EXPECT_EQ(data().resources_targets_lvls[0], 1);
}

// ---- quests ----

class QuestTest : public GameSceneTest {
  protected:
    QuestsSystem& qs() { return *QuestsSystem::Instance(); }
    UI_Panel_Quest& quest() { return *UI_Panel_Quest::Instance(); }
};

TEST_F(QuestTest, TargetsRewardsAndTextsOfTheFourKinds) {
    struct Case {
        int kind, q, level, unlocked;
        int target, reward;
        const char* description;
    };
    // Worked rows: a kind 0 quest at level 3 asks for a group of 5 + 3 = 8 and pays 5 * 4 = 20. A
    // kind 3 quest at level 4 has target 5 and pays 6 * 5 = 30.
    const std::vector<Case> cases = {
        {1, 0, 0, 0, 1, 6, "达到 Lv  1 of 房屋"},      {0, 0, 0, 0, 5, 5, "建立  房屋 的    5瓷砖"},
        {0, 2, 3, 2, 8, 20, "建立  麦田 的    8瓷砖"}, {2, 1, 1, 1, 4, 10, "建立4  个关闭邻居来自 森林瓷砖"},
        {3, 0, 0, 0, 1, 6, "解锁 森林瓷砖"},           {3, 0, 4, 4, 5, 30, "解锁 葡萄园瓷砖"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        data().buildingsUnlocked_count = c.unlocked;
        // Kind 3 has one level for the whole kind, the others keep a level per quest. Both are
        // stored before SetQuest, which works out target and reward from them.
        if (c.kind == 3) qs().quest_unlockTile = c.level;
        else (*qs().LevelsOf(c.kind))[size_t(c.q)] = c.level;
        quest().SetQuest(c.kind, c.q);
        EXPECT_EQ(quest().actualValueTarget, c.target);
        EXPECT_EQ(quest().reward, c.reward);
        EXPECT_EQ(quest().Description(), c.description);
    }
}

TEST_F(QuestTest, AGroupSizeQuestFollowsTheLastGroupClosed) {
    quest().SetQuest(0, 0);
    data().maxGroupsSizeCreated[0] = 6;
    quest().SetHUDTexts();
    // `done` is worked out afresh by SetHUDTexts and does not stick: a group of 6 meets the target
    // of 5, and a later group of 3 takes the quest back to unfinished.
    EXPECT_TRUE(quest().done);
    EXPECT_EQ(drv.TextOf("Canvas/HUD/Left/Quests/QuestLine/Value"), "6/5");
    data().maxGroupsSizeCreated[0] = 3;
    quest().SetHUDTexts();
    EXPECT_FALSE(quest().done);
}

// Draws stay inside the lists they read, at the far ends too, and never repeat a kind.
TEST_F(QuestTest, DrawsStayInsideTheirListsAndNeverRepeatAKind) {
    struct Case {
        int unlocked, unlockLevel;
        bool unlockKindLeft;
    };
    // The rows are the two ends of the unlock list and the state just before its end. At level 25
    // one unlock is left, with target 26, which the bound of 27 below still admits. At 26 nothing
    // is left and kind 3 must stay out of the draw.
    for (const Case& c : {Case{0, 0, true}, Case{26, 25, true}, Case{26, 26, false}}) {
        SCOPED_TRACE(c.unlocked);
        data().buildingsUnlocked_count = c.unlocked;
        qs().quest_unlockTile = c.unlockLevel;
        std::set<int> kinds;
        // Starting from the quest already active makes the very first draw subject to the
        // no-repeat rule too.
        int last = quest().activegroupID;
        // The draws are random, so many are made: with 400 of them a kind that can come up is
        // practically certain to do so.
        for (int i = 0; i < 400; ++i) {
            qs().PickRandomQuest();
            const int k = quest().activegroupID, q = quest().activeQuestID;
            EXPECT_NE(k, last);
            last = k;
            kinds.insert(k);
            EXPECT_GE(q, 0);
            EXPECT_LE(q, k == 3 ? 0 : 11) << "kind " << k;
            if (k == 3) {
                EXPECT_LT(quest().actualValueTarget, 27);
            }
        }
        // A set holds a kind at most once, so this reads as "kind 3 was drawn". It fails both when
        // the kind is missing though an unlock is left and when it appears though none is.
        EXPECT_EQ(kinds.count(3) == 1, c.unlockKindLeft);
    }
}

TEST_F(QuestTest, CollectingPaysTheRewardShownAndDrawsAnotherKind) {
    quest().SetQuest(1, 0);
    // Level 1 of resource 0 is what this quest asks for, so the panel shows 1/1 and can be
    // collected.
    data().resources_targets_lvls[0] = 1;
    ASSERT_TRUE(drv.TapWidget("Canvas/HUD/Left/Quests")) << drv.lastError();
    app.Advance(0.5);
    EXPECT_EQ(drv.TextOf("Canvas/Windows/Quests/Card/Progress/Value"), "1/1");
    const double gems = data().gems;
    // Read before the tap, because collecting draws another quest and with it another reward.
    const int shown = quest().reward;
    ASSERT_TRUE(drv.TapWidget("Canvas/Windows/Quests/Card/Collect"));
    UI_ResourcesPopupController::Instance()->LandAllPieces();
    app.Advance(0.1);
    EXPECT_DOUBLE_EQ(data().gems, gems + shown);
    EXPECT_EQ(qs().quest_achieveRes_lvl[0], 1);
    EXPECT_NE(quest().activegroupID, 1);
}

TEST_F(QuestTest, CollectingBeforeTheTargetPaysNothing) {
    quest().SetQuest(0, 0);
    const double gems = data().gems;
    quest().Collect();
    // Landing the pieces first makes a payment that was started by mistake visible in the gem
    // count.
    UI_ResourcesPopupController::Instance()->LandAllPieces();
    EXPECT_DOUBLE_EQ(data().gems, gems);
    // A draw does not repeat a kind, so the kind still being 0 shows that no new quest was drawn.
    EXPECT_EQ(quest().activegroupID, 0);
}

}  // namespace
