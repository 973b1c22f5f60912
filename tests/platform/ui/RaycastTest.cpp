/*
 * Checks which element the event system reports under a screen point. Most cases stack a large
 * "Back" image and a smaller "Front" one at the screen centre, change one property and compare the
 * name that comes back, with "-" for no hit. The table test builds a new app for each row, while
 * the fixture tests change one scene step by step, so there the order of the steps matters. Masks
 * and world canvases are tested with targets placed away from the two boxes.
 */
#include <functional>

#include "UiFixture.h"
#include "platform/ui/RectMask.h"

using namespace eng;

// Two overlapping boxes at the screen centre: "Back" first in the hierarchy, "Front" after it.
class Raycast : public UiFixture {
  protected:
    Image* back = Box("Back", {}, {400, 400});
    Image* front = Box("Front", {}, {200, 200});
    const Vec2 centre{540, 960};
};

namespace {
// The same two boxes, built afresh for each case of the table.
struct TwoBoxes {
    // Members are initialised in this order, and it matters: root needs the app's scene, both
    // images need root, and Front has to be created after Back to be drawn on top.
    orvale::HeadlessApp app;
    GameObject* root = UIBuilder::NewOverlayCanvas(*app.scene(), "Canvas")->gameObject();
    Image* back = UIBuilder::NewImage(root, "Back", {}, {400, 400});
    Image* front = UIBuilder::NewImage(root, "Front", {}, {200, 200});
};
}  // namespace

TEST(RaycastOrder, TopmostTargetInDrawOrderWins) {
    struct Case {
        const char* what;
        std::function<void(TwoBoxes&)> change;
        const char* expected;
    } cases[] = {
        {"later sibling on top", [](TwoBoxes&) {}, "Front"},
        {"front inactive", [](TwoBoxes& t) { t.front->gameObject()->SetActive(false); }, "Back"},
        {"front not a raycast target", [](TwoBoxes& t) { t.front->raycastTarget = false; }, "Back"},
        {"front image disabled", [](TwoBoxes& t) { t.front->SetEnabled(false); }, "Back"},
        {"front in a group that lets touches through",
         [](TwoBoxes& t) { t.front->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "Back"},
        {"transparent but still blocking", [](TwoBoxes& t) { t.front->color.a = 0; }, "Front"},
        {"not interactable still blocks",
         [](TwoBoxes& t) { t.front->gameObject()->AddComponent<CanvasGroup>()->interactable = false; }, "Front"},
        {"back moved to the end", [](TwoBoxes& t) { t.back->gameObject()->SetAsLastSibling(); }, "Back"},
        {"whole canvas lets through", [](TwoBoxes& t) { t.root->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
         "-"},
        {"child group ignoring a blocked parent",
         [](TwoBoxes& t) {
             // Back stays shut off by the group on the root; Front's own group stops looking
             // further up and so remains a target.
             t.root->AddComponent<CanvasGroup>()->blocksRaycasts = false;
             t.front->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
         },
         "Front"},
        {"canvas inactive", [](TwoBoxes& t) { t.root->SetActive(false); }, "-"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each row, so that no change carries over into the next.
        TwoBoxes t;
        c.change(t);
        auto hit = t.app.eventSystem().Raycast({540, 960});
        EXPECT_EQ(hit ? hit.gameObject->name : "-", c.expected);
        // The expected name also gives the answer for IsPointerOverUI. It is wrapped in
        // std::string because comparing two char pointers would compare addresses.
        EXPECT_EQ(t.app.eventSystem().IsPointerOverUI({540, 960}), std::string(c.expected) != "-");
    }
}

TEST_F(Raycast, OutsideEveryTargetIsNotOverUI) {
    // Front reaches up to y 1060 and Back to 1160, so 1110 is on Back alone and 1210 is above
    // both.
    EXPECT_EQ(HitName({540, 960 + 150}), "Back");
    EXPECT_EQ(HitName({540, 960 + 250}), "-");
    EXPECT_FALSE(app.eventSystem().IsPointerOverUI({10, 10}));
}

TEST_F(Raycast, HigherCanvasSortingOrderIsOnTop) {
    Canvas* popup = UIBuilder::NewOverlayCanvas(*app.scene(), "Popup");
    UIBuilder::NewImage(popup->gameObject(), "Dialog", {}, {100, 100});
    EXPECT_EQ(HitName(centre), "Dialog");  // created later, same order
    // Sorting order beats creation order. At equal order the later canvas wins; -1 puts the popup
    // below the fixture's canvas and 5 puts it above again.
    popup->sortingOrder = -1;
    EXPECT_EQ(HitName(centre), "Front");
    popup->sortingOrder = 5;
    EXPECT_EQ(HitName(centre), "Dialog");
    popup->receivesRaycasts = false;
    EXPECT_EQ(HitName(centre), "Front");
}

TEST_F(Raycast, MaskClipsChildrenOutsideIt) {
    // The view covers x 390 to 690 and y 310 to 410, well below the two boxes, so they cannot be
    // hit by mistake.
    RectTransform* view = UIBuilder::NewRect(root, "View", {0, -600}, {300, 100});
    view->gameObject()->AddComponent<RectMask>();
    // A long row of items: the one scrolled out to the right must not take touches there.
    Image* item = UIBuilder::NewImage(view->gameObject(), "Item", {400, 0}, {100, 100});
    Vec2 itemCentre = item->rectTransform()->screenRect().center();
    // The item's centre is at x 540 + 400 = 940, past the mask's right edge at 690. With an offset
    // of 100 the centre is at 640 and inside.
    EXPECT_EQ(HitName(itemCentre), "-");
    item->rectTransform()->anchoredPosition = {100, 0};
    EXPECT_EQ(HitName(item->rectTransform()->screenRect().center()), "Item");
}

TEST_F(Raycast, WorldCanvasTargetsAreHitWhereTheyAppear) {
    GameObject* camObj = app.scene()->CreateObject("Camera");
    auto* cam = camObj->AddComponent<Camera>();
    // Half the visible height in world units: 1920 px over 20 units makes 96 px per unit.
    cam->orthographicSize = 10;
    camObj->transform().localPosition = {0, 50, 0};
    camObj->transform().localRotation = Quat::Euler({90, 0, 0});
    Canvas* board = UIBuilder::NewWorldCanvas(*app.scene(), "Board", {40, 40});
    board->transform().localRotation = Quat::Euler({90, 0, 0});
    Image* coin = UIBuilder::NewImage(board->gameObject(), "Coin", {4, 4}, {2, 2});
    root->SetActive(false);  // overlay out of the way
    Vec2 at = coin->rectTransform()->screenRect().center();
    EXPECT_EQ(HitName(at), "Coin");
    // The coin is 2 units or 192 px wide, so 150 px from its centre is 54 px past its edge. The
    // board itself has no graphic to hit there.
    EXPECT_EQ(HitName({at.x + 150, at.y}), "-");
}
