// The tutorial's text box chooses its place again when what it keeps clear of moves, and only then.
#include <gtest/gtest.h>

#include "app/scene/TutorialTextPlacement.h"
#include "game/guidance/UI_Tutorial.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "tests/app/scene/GameSceneFixture.h"

namespace {

class TutorialTextPlacementTest : public GameSceneTest {
  protected:
    TutorialTextPlacementTest() { startPastTutorial = false; }
    TutorialTextPlacement& placement() {
        return *app.scene()->Find("Canvas/Tutorial")->GetComponent<TutorialTextPlacement>();
    }
};

TEST_F(TutorialTextPlacementTest, ChoosesAgainOnlyWhenATargetMoves) {
    ASSERT_TRUE(UI_Tutorial::Instance()->LayerShown());
    TutorialTextPlacement& p = placement();
    eng::RectTransform* box = p.box;
    ASSERT_NE(box, nullptr);
    app.Advance(1.0);
    ASSERT_GT(p.choices, 0) << "the box chose its place when the step showed";

    // Standing still, however many frames and however fast they come, chooses nothing.
    const int settled = p.choices;
    for (int i = 0; i < 100; ++i) app.Step(1);
    app.Advance(2.0);
    EXPECT_EQ(p.choices, settled);

    // Something it keeps clear of moves onto the box: it chooses again and moves off.
    eng::RectTransform* target = nullptr;
    for (const auto& weak : p.keepClearOf)
        if (eng::RectTransform* rt = weak.get(); rt && rt->gameObject()->activeInHierarchy()) target = rt;
    ASSERT_NE(target, nullptr) << "nothing to keep clear of shows on step 0";
    eng::UIRect boxRect, targetRect;
    ASSERT_TRUE(box->GetScreenRect(boxRect));
    ASSERT_TRUE(target->GetScreenRect(targetRect));
    const int moves = p.moves;
    target->SetPosition({boxRect.center().x, boxRect.center().y, 0});
    app.Step(p.lookFrames);
    EXPECT_GT(p.choices, settled);
    EXPECT_GT(p.moves, moves) << "the box moved off the target";
    ASSERT_TRUE(box->GetScreenRect(boxRect));
    ASSERT_TRUE(target->GetScreenRect(targetRect));
    EXPECT_FALSE(eng::CoveredArea(boxRect, {targetRect}) > 0) << "the box still covers the target";

    // Once settled again, nothing more.
    app.Step(2 * p.lookFrames);
    const int after = p.choices;
    for (int i = 0; i < 30; ++i) app.Step(1);
    EXPECT_EQ(p.choices, after);
}

}  // namespace
