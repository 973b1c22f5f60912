// An element's rectangle queries answer from kept results while nothing they stand on changed;
// these cases change one input each, in the same frame as an earlier query, and check that the
// next query sees it (against the same tree brought up to date by its canvas's layout).
#include <functional>

#include "UiFixture.h"

using namespace eng;

namespace {

// Canvas > Panel > Holder (a plain object) > Badge > Pip (anchored to the badge's top-right
// corner), and a second panel to move things to.
struct Tree {
    explicit Tree(orvale::HeadlessApp& app) : canvas(UIBuilder::NewOverlayCanvas(*app.scene(), "Canvas")) {}
    Canvas* canvas;
    RectTransform* panel = UIBuilder::NewRect(canvas->gameObject(), "Panel", {-200, 300}, {400, 300});
    RectTransform* other = UIBuilder::NewRect(canvas->gameObject(), "Other", {250, -400}, {300, 200});
    GameObject* holder = panel->gameObject()->CreateChild("Holder");
    RectTransform* badge = UIBuilder::NewRect(holder, "Badge", {10, -20}, {100, 60});
    RectTransform* pip = MakePip();

    RectTransform* MakePip() {
        RectTransform* p = UIBuilder::NewRect(badge->gameObject(), "Pip", {-5, -5}, {20, 20});
        p->anchorMin = p->anchorMax = {1, 1};
        return p;
    }
};

void ExpectSameRect(const UIRect& a, const UIRect& b, const char* which) {
    SCOPED_TRACE(which);
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.width, b.width, 1e-3f);
    EXPECT_NEAR(a.height, b.height, 1e-3f);
}

}  // namespace

TEST(RectQueryCache, AChangeIsSeenByTheNextQueryInTheSameFrame) {
    struct Case {
        const char* what;
        std::function<void(Tree&)> change;
    } cases[] = {
        {"parent anchoredPosition assigned",
         [](Tree& t) {
             t.panel->anchoredPosition = {-150, 250};
         }},
        {"parent anchoredPosition written in place", [](Tree& t) { t.panel->anchoredPosition.x = 60; }},
        {"parent resized in place", [](Tree& t) { t.panel->sizeDelta.y = 520; }},
        {"parent re-anchored",
         [](Tree& t) {
             t.panel->Set({0, 0}, {1, 0.5f}, {0, 0}, {-40, -40});
         }},
        {"parent pivot",
         [](Tree& t) {
             t.panel->pivot = {0, 1};
         }},
        {"parent Transform moved directly", [](Tree& t) { t.panel->transform().localPosition.y += 75; }},
        {"parent scaled",
         [](Tree& t) {
             t.panel->transform().localScale = {0.5f, 2, 1};
         }},
        {"plain object in between moved",
         [](Tree& t) {
             t.holder->transform().localPosition = {30, 40, 0};
         }},
        {"own size in place", [](Tree& t) { t.badge->sizeDelta.x = 240; }},
        {"own anchors assigned",
         [](Tree& t) {
             t.badge->anchorMin = {0, 0};
         }},
        {"own Transform moved by SetPosition",
         [](Tree& t) {
             t.badge->SetPosition({700, 1500, 0});
         }},
        {"re-parented under another element", [](Tree& t) { t.holder->SetParent(t.other->gameObject()); }},
        {"badge re-parented to the canvas", [](Tree& t) { t.badge->gameObject()->SetParent(t.canvas->gameObject()); }},
        {"canvas root written in place", [](Tree& t) { t.canvas->rectTransform()->sizeDelta.x = 600; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        orvale::HeadlessApp app{1080, 1920};
        Tree t(app);
        t.canvas->UpdateLayout();
        // Asked once, kept: the second query of the frame computes nothing.
        (void)t.badge->screenRect();
        (void)t.pip->screenRect();
        const unsigned long long kept = RectTransform::QueryRefreshes();
        (void)t.badge->screenRect();
        (void)t.pip->screenRect();
        EXPECT_EQ(RectTransform::QueryRefreshes(), kept);
        c.change(t);
        const UIRect badge = t.badge->screenRect(), pip = t.pip->screenRect();
        const Vec2 pipLocal = t.pip->rect().size();
        // The same tree laid out, changed and laid out again by its canvas (which brings every
        // element up to date from the top, asking nothing).
        Tree fresh(app);
        fresh.canvas->UpdateLayout();
        c.change(fresh);
        fresh.canvas->UpdateLayout();
        ExpectSameRect(badge, fresh.badge->cached().screen, "badge");
        ExpectSameRect(pip, fresh.pip->cached().screen, "pip");
        EXPECT_NEAR(pipLocal.x, fresh.pip->cached().local.width, 1e-3f);
    }
}

TEST(RectQueryCache, ScreenResizedBetweenQueriesIsSeen) {
    orvale::HeadlessApp app{1080, 1920};
    Tree t(app);
    t.panel->Set({0, 0}, {1, 1}, {}, {});                 // the panel fills the canvas
    t.badge->Set({1, 1}, {1, 1}, {-60, -40}, {100, 60});  // at its top-right corner
    const UIRect before = t.badge->screenRect();
    EXPECT_NEAR(before.xMax(), 1080 - 10, 1e-3f);
    (void)t.badge->screenRect();
    app.SetScreenSize(720, 1280);
    // The canvas keeps its reference size: 10 units from the corner are fewer pixels now.
    const float s = t.canvas->scaleFactor();
    EXPECT_LT(s, 1.0f);
    const UIRect after = t.badge->screenRect();
    EXPECT_NEAR(after.xMax(), 720 - 10 * s, 1e-3f);
    EXPECT_NEAR(after.yMax(), 1280 - 10 * s, 1e-3f);
}

TEST(RectQueryCache, StillElementsAreNotComputedAgainInLaterFrames) {
    orvale::HeadlessApp app{1080, 1920};
    Tree t(app);
    const UIRect first = t.pip->screenRect();
    const unsigned long long kept = RectTransform::QueryRefreshes();
    for (int i = 0; i < 5; ++i) {
        app.Step();
        ExpectSameRect(t.pip->screenRect(), first, "still pip");
    }
    EXPECT_EQ(RectTransform::QueryRefreshes(), kept);
    // A tween-like move of the panel every frame: the pip follows, frame by frame.
    for (int i = 1; i <= 3; ++i) {
        t.panel->anchoredPosition = Vec2{-200.0f + 10 * i, 300};
        app.Step();
        EXPECT_NEAR(t.pip->screenRect().x, first.x + 10 * i, 1e-3f);
    }
    EXPECT_GT(RectTransform::QueryRefreshes(), kept);
}
