/*
 * Sends presses, releases and drags through the test driver and checks which gestures reach
 * onClick. The Buttons fixture subscribes a counter to each button in SetUp; the tests move a
 * simulated pointer and read the counters back. Flags and active state are written straight to the
 * widgets between gestures, so the order of gesture and change matters. The final test puts a
 * button inside a ScrollRect, where scrolling and clicking compete for one pointer.
 */
#include "UiFixture.h"
#include "platform/ui/ScrollRect.h"

using namespace eng;

// Two buttons side by side; clicks are counted per button.
class Buttons : public UiFixture {
  protected:
    Button* a = UIBuilder::NewButton(root, "A", {-300, 0}, {200, 200}, "A");
    Button* b = UIBuilder::NewButton(root, "B", {300, 0}, {200, 200}, "B");
    int clicksA = 0, clicksB = 0;
    // Screen pixels: the canvas centre 540 minus or plus the offset 300. A covers x 140 to 340 and
    // B 740 to 940, so x 540 lies on neither.
    const Vec2 atA{240, 960}, atB{840, 960};
    void SetUp() override {
        a->onClick.Subscribe([this] { ++clicksA; });
        b->onClick.Subscribe([this] { ++clicksB; });
    }
};

TEST_F(Buttons, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    driver.Tap(atA);
    EXPECT_EQ(clicksA, 1);

    driver.Press(atA);
    EXPECT_TRUE(a->isPressed());
    driver.Release(atB);  // let go over the other button
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
    EXPECT_FALSE(a->isPressed());

    driver.Press(atA);
    driver.MoveTo(atB);
    driver.MoveTo(atA);  // back onto it before letting go
    driver.Release(atA);
    EXPECT_EQ(clicksA, 2);

    driver.Press({540, 200});  // pressed on nothing, released on B
    driver.Release(atB);
    EXPECT_EQ(clicksB, 0);
}

TEST_F(Buttons, PressAndReleaseInOneFrameIsAClick) {
    driver.QuickTap(atB);
    EXPECT_EQ(clicksB, 1);
}

TEST_F(Buttons, NonInteractableButtonsDoNotClickButStillCoverTheBoard) {
    a->interactable = false;
    driver.Tap(atA);
    EXPECT_EQ(clicksA, 0);
    EXPECT_TRUE(app.eventSystem().IsPointerOverUI(atA));

    a->interactable = true;
    // A's own flag is on again, so the block now comes from the group on its ancestor.
    auto* group = root->AddComponent<CanvasGroup>();
    group->interactable = false;
    driver.Tap(atA);
    EXPECT_EQ(clicksA, 0);
    EXPECT_FALSE(a->IsInteractable());

    group->interactable = true;
    // Being interactable at the press is not enough: the state at the release counts too.
    driver.Press(atA);
    a->interactable = false;  // switched off while held
    driver.Release(atA);
    EXPECT_EQ(clicksA, 0);
}

TEST_F(Buttons, DisabledLookFollowsInteractable) {
    a->interactable = false;
    app.Step();
    Graphic* g = a->gameObject()->GetComponent<Graphic>();
    EXPECT_FLOAT_EQ(g->EffectiveColor().a, a->disabledColor.a);
    a->interactable = true;
    app.Step();
    EXPECT_FLOAT_EQ(g->EffectiveColor().a, 1);
}

TEST_F(Buttons, PressBeganOverUILastsThroughTheReleaseFrame) {
    driver.Press(atA);
    EXPECT_TRUE(app.eventSystem().pressBeganOverUI());
    a->gameObject()->SetActive(false);  // the widget goes away under the finger
    driver.Release(atA);
    EXPECT_TRUE(app.eventSystem().pressBeganOverUI());
    // The two queries differ here: IsPointerOverUI looks at what is there now, while
    // pressBeganOverUI remembers the press until the next frame.
    EXPECT_FALSE(app.eventSystem().IsPointerOverUI(atA));
    app.Step();
    EXPECT_FALSE(app.eventSystem().pressBeganOverUI());
}

TEST_F(UiFixture, DraggingAScrollViewDoesNotClickTheCardUnderTheFinger) {
    RectTransform* view = UIBuilder::NewRect(root, "View", {}, {600, 300});
    view->gameObject()->AddComponent<Image>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = UIBuilder::NewRect(view->gameObject(), "Content", {}, {1800, 300});
    scroll->content = content;
    scroll->vertical = false;
    Button* card = UIBuilder::NewButton(content->gameObject(), "Card 0", {}, {200, 200});
    int clicks = 0;
    card->onClick.Subscribe([&] { ++clicks; });

    // 140 px to the left is enough to count as a drag, so the content scrolls and the card gets no
    // click.
    driver.Drag({{540, 960}, {400, 960}}, 5);
    EXPECT_EQ(clicks, 0);
    EXPECT_LT(content->anchoredPosition.x, -100);

    // Asked for again because the scroll has carried the card away from the screen centre.
    Vec2 c = card->rectTransform()->screenRect().center();
    driver.Drag({c, {c.x + 5, c.y}}, 2);  // a wobble under the threshold is still a tap
    EXPECT_EQ(clicks, 1);
}
