/*
 * Drives canvas groups, sliders and scroll views through their public calls and a simulated
 * pointer, then checks the values and positions that result. The slider and scrolling tests each
 * start from a widget tree built in SetUp, so a test only changes the setting it is about. Pointer
 * positions are screen pixels while layout values are relative to anchors, so the expected numbers
 * depend on the sizes chosen in SetUp. Motion after a release needs frames to be stepped before it
 * can be read.
 */
#include <cmath>

#include "UiFixture.h"
#include "platform/services/Log.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace eng;

TEST_F(UiFixture, CanvasGroupsCombineDownTheTree) {
    GameObject* panel = UIBuilder::NewRect(root, "Panel")->gameObject();
    Image* icon = Box("Icon", {}, {10, 10}, panel);
    icon->color.a = 0.5f;
    auto* outer = root->AddComponent<CanvasGroup>();
    auto* inner = panel->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    inner->alpha = 0.5f;
    // The icon's own alpha multiplies with both groups: 0.5 * 0.5 * 0.5. InheritedAlpha leaves the
    // icon's colour out, hence 0.25 below.
    EXPECT_FLOAT_EQ(icon->EffectiveColor().a, 0.125f);
    EXPECT_FLOAT_EQ(CanvasGroup::InheritedAlpha(panel), 0.25f);

    // Cuts the walk up the tree at the inner group, so neither the outer alpha nor its
    // interactable flag reaches the icon.
    inner->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(icon->EffectiveColor().a, 0.25f);
    outer->interactable = false;
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(icon->gameObject()));
    inner->ignoreParentGroups = false;
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(icon->gameObject()));

    inner->SetEnabled(false);  // a disabled group does not count
    EXPECT_FLOAT_EQ(CanvasGroup::InheritedAlpha(panel), 0.5f);
    outer->alpha = 0;
    EXPECT_FALSE(icon->IsVisible());
}

// A 1000-unit track centred on the screen, with every reported value kept in order in `changes`.
class Sliders : public UiFixture {
  protected:
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> changes;
    void SetUp() override {
        RectTransform* bar = UIBuilder::NewRect(root, "Bar", {}, {1000, 50});
        bar->gameObject()->AddComponent<Image>();  // the track takes the touches
        slider = bar->gameObject()->AddComponent<Slider>();
        fill = UIBuilder::NewRect(bar->gameObject(), "Fill");
        // Starts with no width at the left edge and the full height of the bar. With a zero size
        // delta the width is purely the anchor span, so the slider fills it by moving anchorMax.x:
        // 0.25 of 1000 gives 250.
        fill->Set({0, 0}, {0, 1}, {}, {});
        slider->fillRect = fill;
        slider->onValueChanged.Subscribe([this](float v) { changes.push_back(v); });
    }
};

TEST_F(Sliders, ValueIsClampedAndChangesAreReportedOnce) {
    slider->maxValue = 40;
    slider->SetValue(10);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);
    EXPECT_NEAR(fill->screenRect().width, 250, 0.01);
    slider->SetValue(10);  // no change, no event
    slider->SetValue(99);  // clamped to the maximum
    slider->SetValue(-5);
    EXPECT_EQ(changes, (std::vector<float>{10, 40, 0}));
    // The value does move to 20, which the lowered maximum below relies on to have something to
    // pull down.
    slider->SetValueWithoutNotify(20);
    EXPECT_EQ(changes.size(), 3u);
    slider->maxValue = 10;  // a lower maximum takes the value with it
    EXPECT_FLOAT_EQ(slider->value(), 10);
}

TEST_F(Sliders, BadValuesAreRefusedWithALogLine) {
    slider->SetValue(0.5f);
    // Must exist before the bad call, or the log line would be missed.
    Log::Capture cap;
    slider->SetValue(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_TRUE(cap.Contains("not a number"));
    slider->wholeNumbers = true;
    // Raised before the call because the default range ends at 1 and would clamp 3.6 before
    // rounding could show.
    slider->maxValue = 10;
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->value(), 4);
}

TEST_F(Sliders, DraggingSetsTheValueUnlessNotInteractable) {
    // The track covers x 40 to 1040, so 790 is 750 units along it.
    driver.Drag({{540, 960}, {790, 960}}, 3);  // from the middle to three quarters
    EXPECT_NEAR(slider->value(), 0.75f, 0.01);
    slider->interactable = false;
    // Would give 0.1 if the slider still listened.
    driver.Tap({140, 960});
    EXPECT_NEAR(slider->value(), 0.75f, 0.01);
}

// A 600-unit window onto content 2400 wide, scrolling sideways only.
class Scrolling : public UiFixture {
  protected:
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    void SetUp() override {
        RectTransform* view = UIBuilder::NewRect(root, "View", {}, {600, 400});
        view->gameObject()->AddComponent<Image>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->vertical = false;
        content = UIBuilder::NewRect(view->gameObject(), "Content", {}, {2400, 400});
        // Pivot and anchors both sit at the left edge, so X() is 0 at the left end and 600 - 2400
        // = -1800 at the right end.
        content->pivot = {0, 0.5f};
        content->anchorMin = content->anchorMax = {0, 0.5f};
        scroll->content = content;
    }
    float X() const { return content->anchoredPosition.x; }
};

TEST_F(Scrolling, FlingKeepsMovingAndSlowsDown) {
    driver.Drag({{700, 960}, {500, 960}}, 4);  // 200 px left over 4 frames, then let go
    float atRelease = X();
    EXPECT_LE(atRelease, -150);  // followed the finger once it counted as a drag (first 50 px)
    EXPECT_LT(scroll->velocity.x, 0);
    app.Step();
    float v1 = scroll->velocity.x;
    app.Step(10);
    float v2 = scroll->velocity.x;
    EXPECT_LT(X(), atRelease);                // still travelling
    EXPECT_LT(std::fabs(v2), std::fabs(v1));  // and slowing
    app.Advance(5);
    EXPECT_EQ(scroll->velocity.x, 0);  // eventually at rest
    EXPECT_GE(X(), -1800.01f);         // within the content
}

TEST_F(Scrolling, ElasticEdgeStretchesThenSpringsBack) {
    scroll->inertia = false;
    // The pointer stays down so the stretch can be read before the spring starts to undo it.
    driver.Drag({{500, 960}, {800, 960}}, 3, /*release=*/false);  // pull past the left end
    float pulled = X();
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, 300);  // resisted
    driver.Release();
    app.Advance(1);
    EXPECT_NEAR(X(), 0, 0.5);
}

// Sprung back, the content stands still: no more steps too small to see (each one a frame drawn).
TEST_F(Scrolling, ElasticSpringBackComesToRest) {
    scroll->inertia = false;
    driver.Drag({{500, 960}, {800, 960}}, 3);  // pulled past the left end and let go
    // Without a real stretch the checks below would pass with nothing having sprung back.
    ASSERT_GT(X(), 1);
    app.Advance(1.5);
    const float rest = X();
    EXPECT_NEAR(rest, 0, ScrollRect::kRestOffset);
    for (int i = 0; i < 30; ++i) {
        app.Step();
        // Compared exactly with the resting position, not with 0, so even a tiny step per frame
        // fails.
        ASSERT_EQ(X(), rest) << "still creeping " << i + 1 << " frames after coming back";
    }
}

TEST_F(Scrolling, ClampedNeverLeavesTheContent) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    driver.Drag({{500, 960}, {900, 960}}, 4);
    EXPECT_FLOAT_EQ(X(), 0);
    // The finger covers 900 of the 1800 available, so the frames after it watch whether leftover
    // speed carries the content past the end.
    driver.Drag({{900, 960}, {100, 960}, {0, 960}, {0, 960}}, 2);
    for (int i = 0; i < 120; ++i) {
        app.Step();
        ASSERT_GE(X(), -1800.01f);
    }
}

TEST_F(Scrolling, WheelScrollsTheViewUnderThePointer) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    driver.Scroll({540, 960}, -2);
    EXPECT_FLOAT_EQ(X(), -60);
    // The view covers y 760 to 1160, so this pointer is well clear of it.
    driver.Scroll({540, 200}, -2);  // outside the view: nothing
    EXPECT_FLOAT_EQ(X(), -60);
}
