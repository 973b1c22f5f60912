/*
 * Checks where rects end up on screen for given anchors, pivots, sizes, scales and canvas
 * settings. The tests change fields on a RectTransform or CanvasScaler and query at once, with no
 * frame step between, so the queries themselves must bring the layout up to date. Expected numbers
 * come from the 1080x1920 fixture canvas, whose centre is (540, 960) with y growing upwards.
 * Positions written to the Transform and to anchoredPosition are tested in both orders, and a
 * world canvas is compared with the camera's own projection.
 */
#include <cmath>

#include "UiFixture.h"
#include "platform/render/model/Camera.h"

using namespace eng;

namespace {
// x and y are the lower left corner, as y grows upwards.
void ExpectRect(const UIRect& r, float x, float y, float w, float h, float tol = 0.05f) {
    EXPECT_NEAR(r.x, x, tol);
    EXPECT_NEAR(r.y, y, tol);
    EXPECT_NEAR(r.width, w, tol);
    EXPECT_NEAR(r.height, h, tol);
}
}  // namespace

struct ScreenCase {
    int w, h;
    // 0 scales by screen width over 1080, 1 by height over 1920; a value between mixes the two
    // ratios.
    float match;
    float scale;  // expected scale factor
};

class ScalerLayout : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

// A 200x100 badge pinned 20 units from the top-right corner must stay in the corner and scale with
// the canvas on every phone.
TEST_P(ScalerLayout, CornerElementFollowsScreenAndScale) {
    const ScreenCase& c = GetParam();
    app.SetScreenSize(c.w, c.h);
    canvas->gameObject()->GetComponent<CanvasScaler>()->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
    Vec2 size = canvas->size();
    EXPECT_NEAR(size.x, c.w / c.scale, 0.01);
    EXPECT_NEAR(size.y, c.h / c.scale, 0.01);

    RectTransform* badge = UIBuilder::NewRect(root, "Badge");
    // Anchors and pivot are all the top-right corner, so the badge's left edge is 20 + 200 = 220
    // units from the right and its bottom 20 + 100 = 120 from the top. On 540x960 at scale 0.5
    // that gives x 540 - 110 = 430, y 960 - 60 = 900 and a size of 100x50.
    badge->Set({1, 1}, {1, 1}, {-20, -20}, {200, 100}, {1, 1});
    float s = c.scale;
    ExpectRect(badge->screenRect(), c.w - 220 * s, c.h - 120 * s, 200 * s, 100 * s);
    ExpectRect(badge->canvasRect(), size.x - 220, size.y - 120, 200, 100);
    // On an overlay canvas world positions are screen pixels.
    Vec3 p = badge->position();
    // position() is the pivot, here the badge's top-right corner, so just the 20 unit margin is
    // taken off.
    EXPECT_NEAR(p.x, c.w - 20 * s, 0.05);
    EXPECT_NEAR(p.y, c.h - 20 * s, 0.05);
}

// Expected scales are written as ratios to 1080x1920. At match 0.5 the result is the geometric
// mean of the width and height ratios, not their average.
INSTANTIATE_TEST_SUITE_P(
    Phones, ScalerLayout,
    ::testing::Values(ScreenCase{1080, 1920, 0, 1.0f}, ScreenCase{540, 960, 0, 0.5f},
                      ScreenCase{1170, 2532, 0, 1170.0f / 1080.0f}, ScreenCase{1170, 2532, 1, 2532.0f / 1920.0f},
                      ScreenCase{1536, 2048, 0.5f, std::sqrt(1536.0f / 1080.0f * 2048.0f / 1920.0f)}));

TEST_F(UiFixture, StretchAnchorsFollowTheParentWithMargins) {
    RectTransform* panel = UIBuilder::NewRect(root, "Panel");
    // With stretched anchors the size is a difference from the parent: 1080 - 40 = 1040 and 1920 -
    // 100 = 1820. The centred pivot splits it into margins of 20 and 50.
    panel->Set({0, 0}, {1, 1}, {0, 0}, {-40, -100});
    ExpectRect(panel->canvasRect(), 20, 50, 1040, 1820);
    // Horizontal stretch, fixed height, pinned to the bottom with a bottom pivot.
    RectTransform* bar = UIBuilder::NewRect(panel->gameObject(), "Bar");
    bar->Set({0, 0}, {1, 0}, {0, 10}, {0, 150}, {0.5f, 0});
    ExpectRect(bar->canvasRect(), 20, 60, 1040, 150);
    // Offsets run from the anchors to the rect's corners: the bottom is 10 above the panel's edge
    // and the top is 10 + 150 = 160 above that same edge, since both anchors have y 0.
    EXPECT_EQ(bar->offsetMin(), (Vec2{0, 10}));
    EXPECT_EQ(bar->offsetMax(), (Vec2{0, 160}));
}

TEST_F(UiFixture, PivotPlacesTheRectAroundTheAnchoredPoint) {
    struct Case {
        Vec2 pivot;
        // The pivot lands on (540, 960) and the 100x100 rect is placed around it: pivot (1, 1)
        // puts the lower left corner at (440, 860).
        float x, y;
    } cases[] = {{{0.5f, 0.5f}, 490, 910}, {{0, 0}, 540, 960}, {{1, 1}, 440, 860}, {{0, 1}, 540, 860}};
    for (auto& c : cases) {
        RectTransform* r = UIBuilder::NewRect(root, "R", {}, {100, 100});
        r->pivot = c.pivot;
        SCOPED_TRACE(testing::Message() << "pivot " << c.pivot.x << "," << c.pivot.y);
        ExpectRect(r->screenRect(), c.x, c.y, 100, 100);
    }
}

TEST_F(UiFixture, ChildrenFollowWhenTheParentIsResized) {
    // A scrolling row: labels anchored to the left edge of a content rect that grows.
    RectTransform* content = UIBuilder::NewRect(root, "Content", {}, {1000, 200});
    RectTransform* label = UIBuilder::NewRect(content->gameObject(), "Label", {180, 0}, {100, 100});
    label->anchorMin = label->anchorMax = {0, 0.5f};
    // Content 1000 wide has its left edge at 540 - 500 = 40. At 1780 the edge moves to 540 - 890 =
    // -350, which takes the label off screen to -170.
    EXPECT_NEAR(label->screenRect().center().x, 40 + 180, 0.01);
    content->sizeDelta.x = 1780;
    EXPECT_NEAR(label->screenRect().center().x, 540 - 890 + 180, 0.01);
}

TEST_F(UiFixture, MovingTheTransformDirectlyUpdatesAnchoredPosition) {
    RectTransform* r = UIBuilder::NewRect(root, "Piece", {100, 50}, {40, 40});
    r->rect();                                   // laid out once
    r->transform().SetPosition({700, 1300, 0});  // e.g. a tween moving it in screen pixels
    EXPECT_NEAR(r->screenRect().center().x, 700, 0.01);
    // The direct move is turned back into an offset from the canvas centre: 700 - 540 = 160 and
    // 1300 - 960 = 340.
    EXPECT_NEAR(r->anchoredPosition.x, 160, 0.01);
    EXPECT_NEAR(r->anchoredPosition.y, 340, 0.01);
    r->anchoredPosition = {0, 0};  // and setting it again wins over the old Transform
    EXPECT_NEAR(r->screenRect().center().y, 960, 0.01);
}

TEST_F(UiFixture, PlacedByPositionBeforeFirstLayoutKeepsThatPosition) {
    RectTransform* r = UIBuilder::NewRect(root, "Spawned", {}, {10, 10});
    // No rect has been queried yet, so the first layout must take over this position instead of
    // putting the element back at its anchored (0, 0), which is the screen centre.
    r->transform().SetPosition({300, 400, 0});
    EXPECT_NEAR(r->screenRect().center().x, 300, 0.01);
    EXPECT_NEAR(r->screenRect().center().y, 400, 0.01);
}

TEST_F(UiFixture, ScaledElementShrinksItsScreenRect) {
    RectTransform* r = UIBuilder::NewRect(root, "Plate", {}, {200, 100});
    r->transform().localScale = {0.5f, 0.5f, 1};
    // Scaling works around the centred pivot: 540 - 50 = 490 and 960 - 25 = 935.
    ExpectRect(r->screenRect(), 490, 935, 100, 50);
    r->transform().localScale = {0, 0, 1};
    // At zero scale the element has no area, so not even its own centre counts as inside.
    EXPECT_FALSE(r->ContainsScreenPoint({540, 960}));
}

TEST_F(UiFixture, PixelAdjustRectSnapsToWholePixels) {
    app.SetScreenSize(1170, 2532);  // scale 1.0833: edges fall between pixels
    RectTransform* r = UIBuilder::NewRect(root, "Row", {0.3f, 0}, {777.7f, 50});
    UIRect adj = canvas->PixelAdjustRect(*r);
    float s = canvas->scaleFactor();
    // Whole pixels are checked after scaling, not in canvas units: 777.7 units are about 842.5 px,
    // and either neighbouring whole pixel is less than half a unit away.
    float px = adj.width * s;
    EXPECT_NEAR(px, std::round(px), 1e-3);
    EXPECT_NEAR(adj.width, 777.7f, 1.0f);
}

TEST_F(UiFixture, WorldCanvasElementsAreSeenThroughTheMainCamera) {
    GameObject* camObj = app.scene()->CreateObject("Camera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographicSize = 10;
    camObj->transform().localPosition = {0, 50, 0};
    camObj->transform().localRotation = Quat::Euler({90, 0, 0});  // looking straight down
    Canvas* board = UIBuilder::NewWorldCanvas(*app.scene(), "Board", {40, 40});
    board->transform().localRotation = Quat::Euler({90, 0, 0});  // lying on the ground
    RectTransform* label = UIBuilder::NewRect(board->gameObject(), "Label", {2, 3}, {2, 1});
    Vec3 world = label->position();
    Vec3 expect = cam->WorldToScreenPoint(world);
    UIRect r = label->screenRect();
    EXPECT_NEAR(r.center().x, expect.x, 0.05);
    EXPECT_NEAR(r.center().y, expect.y, 0.05);
    // orthographicSize is half the visible height, so 20 world units fill 1920 px.
    EXPECT_NEAR(r.width, 2 * 1920.0 / 20.0, 0.1);  // 96 pixels per world unit
    EXPECT_TRUE(label->ContainsScreenPoint(r.center()));
}
