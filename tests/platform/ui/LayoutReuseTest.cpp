// Canvas layout reuses an element's results when nothing it depends on has changed; these cases
// change one input each and check that the laid-out corners follow.
#include <functional>

#include "UiFixture.h"

using namespace eng;

namespace {

// Panel > Holder (a plain object, no RectTransform) > Badge, plus a second panel to move to.
struct Tree {
    orvale::HeadlessApp app{1080, 1920};
    Canvas* canvas = UIBuilder::NewOverlayCanvas(*app.scene(), "Canvas");
    RectTransform* panel = UIBuilder::NewRect(canvas->gameObject(), "Panel", {-200, 300}, {400, 300});
    RectTransform* other = UIBuilder::NewRect(canvas->gameObject(), "Other", {250, -400}, {400, 300});
    GameObject* holder = panel->gameObject()->CreateChild("Holder");
    Image* badge = UIBuilder::NewImage(holder, "Badge", {}, {100, 60});
    RectTransform* badgeRt = badge->rectTransform();
};

void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-2f);
    EXPECT_NEAR(a.y, b.y, 1e-2f);
}

}  // namespace

TEST(LayoutReuse, LaidOutCornersFollowEveryKindOfChange) {
    struct Case {
        const char* what;
        std::function<void(Tree&)> change;
    } cases[] = {
        {"nothing", [](Tree&) {}},
        {"parent anchoredPosition",
         [](Tree& t) {
             t.panel->anchoredPosition += Vec2{30, -20};
         }},
        {"parent Transform moved directly", [](Tree& t) { t.panel->transform().localPosition.x += 45; }},
        {"parent rotated",
         [](Tree& t) {
             t.panel->transform().localRotation = Quat::Euler({0, 0, 30});
         }},
        {"parent scaled",
         [](Tree& t) {
             t.panel->transform().localScale = {2, 0.5f, 1};
         }},
        {"plain object in between moved",
         [](Tree& t) {
             t.holder->transform().localPosition = {10, 70, 0};
         }},
        {"own size",
         [](Tree& t) {
             t.badgeRt->sizeDelta = {220, 30};
         }},
        {"own pivot",
         [](Tree& t) {
             t.badgeRt->pivot = {0, 1};
         }},
        {"stretched inside a resized parent",
         [](Tree& t) {
             t.badgeRt->Set({0, 0}, {1, 1}, {}, {-10, -10});
             t.app.Step();
             t.panel->sizeDelta = {600, 500};
         }},
        {"moved under another parent with the same local values",
         [](Tree& t) { t.holder->SetParent(t.other->gameObject()); }},
        {"screen resized", [](Tree& t) { t.app.SetScreenSize(720, 1280); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tree t;
        t.canvas->UpdateLayout();
        t.canvas->UpdateLayout();  // laid out twice: the second pass reuses the first's results
        c.change(t);
        t.canvas->UpdateLayout();
        const Vec2 laidOut[4] = {t.badgeRt->cached().screenCorners[0], t.badgeRt->cached().screenCorners[1],
                                 t.badgeRt->cached().screenCorners[2], t.badgeRt->cached().screenCorners[3]};
        // The element's own query walks its Transform chain afresh.
        Vec3 fresh[4];
        t.badgeRt->GetWorldCorners(fresh);
        for (int i = 0; i < 4; ++i) ExpectNear(laidOut[i], {fresh[i].x, fresh[i].y});
        // And the pointer finds the badge where it now is.
        Vec2 centre = (laidOut[0] + laidOut[2]) * 0.5f;
        RaycastResult hit = t.app.eventSystem().Raycast(centre);
        EXPECT_EQ(hit ? hit.gameObject->name : "-", "Badge");
    }
}

TEST_F(UiFixture, IdlePointerSeesWhatCameUnderIt) {
    const Vec2 spot{540, 960};
    driver.MoveTo(spot);
    app.Step(3);
    EXPECT_EQ(app.eventSystem().pointer().hit, nullptr);
    // Shown under a pointer that does not move: the next frame reports it.
    Image* box = Box("Box", {}, {200, 200});
    app.Step();
    EXPECT_EQ(app.eventSystem().pointer().hit, box->gameObject());
    EXPECT_TRUE(app.eventSystem().IsPointerOverUI());
    // Moved away under the same still pointer.
    box->rectTransform()->anchoredPosition = {400, 0};
    app.Step();
    EXPECT_EQ(app.eventSystem().pointer().hit, nullptr);
    EXPECT_FALSE(app.eventSystem().IsPointerOverUI());
}

namespace {
// Records what each drag event was told was under the pointer.
struct DragProbe : Component, IDragHandler {
    std::vector<std::string> seen;
    void OnBeginDrag(const PointerEventData& e) override { seen.push_back("begin " + Name(e)); }
    void OnDrag(const PointerEventData& e) override { seen.push_back("drag " + Name(e)); }
    void OnEndDrag(const PointerEventData& e) override { seen.push_back("end " + Name(e)); }
    static std::string Name(const PointerEventData& e) { return e.hit ? e.hit->name : "-"; }
};
}  // namespace

TEST_F(UiFixture, DragEventsAreToldWhatIsUnderThePointerNow) {
    Image* from = Box("From", {-200, 0}, {200, 200});
    Box("To", {200, 0}, {200, 200});
    auto* probe = from->gameObject()->AddComponent<DragProbe>();
    driver.Press({340, 960});
    driver.MoveTo({360, 960});   // past the threshold, still on "From"
    driver.Hold(2);              // held still: nothing new to tell
    driver.MoveTo({740, 960});   // over "To"
    driver.MoveTo({540, 1500});  // over nothing
    driver.Release({540, 1500});
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"begin From", "drag From", "drag To", "drag -", "end -"}));
}
