// Camera controls driven through the engine's input, frame by frame (no GL needed).
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/model/Camera.h"
#include "platform/render/model/CameraController.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIBuilder.h"

using namespace eng;

// Scripts pointer, touch and wheel input into a real engine and checks how the controls pan, zoom,
// coast and clamp an orthographic camera. Each input helper sets the state first and then steps
// one frame, because the controls react during the step; the test then reads the gesture flags and
// the camera. Googletest builds a fresh fixture for each test, so no gesture or zoom carries over.
// Screen points are pixels with y up, and Board turns them into world points, which lets pans be
// checked without knowing the camera's own path.
class CameraControls : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.app().screenWidth = 1080;
        engine.app().screenHeight = 1920;  // drag threshold 19 px
        GameObject* go = engine.scene()->CreateObject("Main Camera");
        go->transform().localRotation = Quat::Euler({50, 0, 0});
        // With a 50 degree pitch the centre ray meets y = 0 at z = -77 + 92 / tan(50°), about 0.2,
        // so the view starts almost centred on the origin.
        go->transform().localPosition = {0, 92, -77};
        cam = go->AddComponent<Camera>();
        cam->orthographicSize = 60;
        // Wide enough that the limits stay out of the way; the bounds test narrows them itself.
        controls.SetBounds({-300, -300}, {300, 300});
    }

    void Frame(double dt = 1.0 / 60.0) { engine.Step(dt); }
    void Press(Vec2 p) {
        engine.input().SetPointer(true, p);
        Frame();
    }
    // Same input as Press: what makes it a move is that the pointer was already down in the
    // previous frame.
    void Move(Vec2 p) {
        engine.input().SetPointer(true, p);
        Frame();
    }
    void Release(Vec2 p) {
        engine.input().SetPointer(false, p);
        Frame();
    }
    // Takes at most two points, the size of the array. Ids follow list order from 1, so a finger
    // keeps its identity between calls as long as it keeps its place; an empty list lifts all
    // fingers.
    void Touches(std::initializer_list<Vec2> pts) {
        Touch t[2];
        int n = 0;
        for (Vec2 p : pts) {
            t[n].fingerId = n + 1;
            t[n].position = p;
            ++n;
        }
        engine.input().SetTouches(t, n);
        Frame();
    }
    Vec3 Board(Vec2 screen) const {
        Vec3 b;
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(cam->ScreenToBoard(screen, b));
        return b;
    }
    Vec3 CamPos() const { return cam->gameObject()->transform().position(); }

    // Declared before the event system and the controls, which are constructed from a reference to
    // it and destroyed before it.
    Engine engine;
    EventSystem events{engine};
    CameraController controls{engine};
    Camera* cam = nullptr;
};

TEST_F(CameraControls, DragKeepsTheGrabbedBoardPointUnderTheFinger) {
    Vec2 start{540, 900};
    // The board point has to be read before the drag, while the camera is still at its starting
    // place.
    Vec3 grabbed = Board(start);
    Press(start);
    Move({540, 910});  // within the threshold: nothing moves yet
    EXPECT_FALSE(controls.IsDragging());
    EXPECT_FALSE(controls.GestureConsumed());
    EXPECT_EQ(CamPos(), (Vec3{0, 92, -77}));

    Move({700, 1200});
    EXPECT_TRUE(controls.IsDragging());
    EXPECT_TRUE(controls.GestureConsumed());
    Vec3 under = Board({700, 1200});
    EXPECT_NEAR(under.x, grabbed.x, 1e-3);
    EXPECT_NEAR(under.z, grabbed.z, 1e-3);

    Release({700, 1200});
    EXPECT_FALSE(controls.IsDragging());
    EXPECT_TRUE(controls.GestureConsumed());  // the board must ignore this release
    Press({100, 100});
    EXPECT_FALSE(controls.GestureConsumed());  // a new gesture starts clean
}

TEST_F(CameraControls, SmallMovesStayTapsAndNeverMoveTheCamera) {
    Press({540, 900});
    // About 11 px in all (10 across, 5 up), under the 19 px threshold.
    Move({550, 905});
    Release({550, 905});
    EXPECT_FALSE(controls.GestureConsumed());
    // Half a second more, so that a late slide after the release would show up as well.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(CamPos(), (Vec3{0, 92, -77}));
}

TEST_F(CameraControls, PressesThatBeginOnTheInterfaceNeverPan) {
    Canvas* canvas = UIBuilder::NewOverlayCanvas(*engine.scene());
    UIBuilder::NewImage(canvas->gameObject(), "Panel", {0, -760}, {1080, 400});  // bottom of the screen
    Press({540, 150});
    // Leaves the panel, which covers y from 0 to 400, and goes far past the threshold; where the
    // press began still decides.
    Move({540, 900});
    Move({900, 1500});
    EXPECT_FALSE(controls.IsDragging());
    EXPECT_FALSE(controls.GestureConsumed());
    Release({900, 1500});
    EXPECT_EQ(CamPos(), (Vec3{0, 92, -77}));
}

TEST_F(CameraControls, ReleasedDragCoastsToAStopAndThenLeavesTheCameraAlone) {
    Press({540, 900});
    // 30 px a frame: the first step already passes the threshold, and the steady speed gives the
    // release something to coast on.
    for (int i = 1; i <= 10; ++i) Move({540.0f + 30.0f * float(i), 900});
    Release({840, 900});
    Vec3 atRelease = CamPos();
    Frame();
    EXPECT_TRUE(controls.IsMoving());
    EXPECT_LT(CamPos().x, atRelease.x);  // still sliding the same way (board follows the finger right)
    // The frame limit ends the loop after five seconds if the motion does not stop, and the next
    // check then fails.
    for (int i = 0; i < 300 && controls.IsMoving(); ++i) Frame();
    EXPECT_FALSE(controls.IsMoving());
    // Idle: a script may move the camera and the controls do not fight it.
    cam->gameObject()->transform().SetPosition({10, 92, 20});
    cam->orthographicSize = 33;
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(CamPos(), (Vec3{10, 92, 20}));
    EXPECT_EQ(cam->orthographicSize, 33);
}

TEST_F(CameraControls, WheelZoomsAboutTheCursorWithinLimits) {
    Vec2 cursor{200, 1500};
    engine.input().SetPointer(false, cursor);
    Frame();
    Vec3 before = Board(cursor);
    engine.input().AddScroll(2);  // towards the board: zoom in
    // Two seconds, so the zoom has settled before it is measured. Two steps of 1.15 take 60 to
    // about 45.4.
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(cam->orthographicSize, 60 / (1.15f * 1.15f), 0.05);
    Vec3 after = Board(cursor);
    EXPECT_NEAR(after.x, before.x, 0.05);
    EXPECT_NEAR(after.z, before.z, 0.05);
    engine.input().AddScroll(50);
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_FLOAT_EQ(cam->orthographicSize, controls.minOrthographicSize);
    // Starts from the minimum, so it has to cross the whole range to reach the other limit.
    engine.input().AddScroll(-80);
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_FLOAT_EQ(cam->orthographicSize, controls.maxOrthographicSize);
}

// The wheel over the interface (a panel, the HUD, a list that scrolls) leaves the island as it is;
// over the board's own labels and coins, drawn in the world, it zooms as over the sea.
TEST_F(CameraControls, TheWheelZoomsOverWorldLabelsButNotOverTheInterface) {
    struct Case {
        const char* what;
        bool world;
        bool zooms;
    };
    for (const Case& c : {Case{"a panel of the interface", false, false}, Case{"a label on the board", true, true}}) {
        SCOPED_TRACE(c.what);
        cam->orthographicSize = 60;
        Canvas* canvas = c.world ? UIBuilder::NewWorldCanvas(*engine.scene(), "Labels", {4000, 4000})
                                 : UIBuilder::NewOverlayCanvas(*engine.scene());
        if (c.world) canvas->gameObject()->transform().localRotation = Quat::Euler({50, 0, 0});  // facing the camera
        UIBuilder::NewImage(canvas->gameObject(), "Under the cursor", {}, {4000, 4000});
        const Vec2 cursor{540, 960};
        engine.input().SetPointer(false, cursor);
        Frame();
        // Proves that the image really is under the cursor; otherwise the case expecting no zoom
        // could pass for the wrong reason.
        const RaycastResult hit = events.Raycast(cursor);
        ASSERT_TRUE(hit);  // the cursor is over the image, in the world or on the screen
        ASSERT_EQ(hit.canvas->renderMode, c.world ? RenderMode::WorldSpace : RenderMode::ScreenSpaceOverlay);
        engine.input().AddScroll(2);
        for (int i = 0; i < 120; ++i) Frame();
        if (c.zooms) EXPECT_NEAR(cam->orthographicSize, 60 / (1.15f * 1.15f), 0.05);
        else EXPECT_EQ(cam->orthographicSize, 60);
        // Removed before the next case, where a leftover overlay would still lie under the cursor.
        Destroy(canvas->gameObject());
        Frame();
    }
}

TEST_F(CameraControls, PinchZoomsAboutTheFingersAndIsACameraGesture) {
    Vec2 a{440, 960}, b{640, 960};
    Vec3 mid = Board({540, 960});
    Touches({a});
    // The second finger alone makes this a camera gesture: neither finger has moved.
    Touches({a, b});
    EXPECT_TRUE(controls.IsDragging());
    EXPECT_TRUE(controls.GestureConsumed());
    // The gap grows from 200 to 400 px about the same middle, so the size becomes 60 * 200 / 400 =
    // 30.
    Touches({{340, 960}, {740, 960}});  // fingers twice as far apart: half the view size
    EXPECT_NEAR(cam->orthographicSize, 30, 1e-3);
    Vec3 now = Board({540, 960});
    EXPECT_NEAR(now.x, mid.x, 1e-2);
    EXPECT_NEAR(now.z, mid.z, 1e-2);
    Touches({});
    EXPECT_TRUE(controls.GestureConsumed());
}

TEST_F(CameraControls, BoundsKeepTheScreenCentreOnTheIsland) {
    controls.SetBounds({-20, -20}, {20, 20});
    Press({540, 960});
    // Drags 800 px left and 1200 px down. At 120 units per 1920 px that asks for 50 units in x and
    // more in z, well past the limit of 20 on both axes.
    for (int i = 1; i <= 20; ++i) Move({540.0f - 40.0f * float(i), 960.0f - 60.0f * float(i)});
    Vec3 centre = Board({540, 960});
    EXPECT_LE(centre.x, 20.001f);
    EXPECT_LE(centre.z, 20.001f);
    EXPECT_NEAR(centre.x, 20, 0.01);
    EXPECT_NEAR(centre.z, 20, 0.01);
    Release({0, 0});
    // The release comes at speed, so these frames check that coasting respects the bounds too.
    for (int i = 0; i < 200; ++i) Frame();
    centre = Board({540, 960});
    EXPECT_NEAR(centre.x, 20, 0.01);
    EXPECT_NEAR(centre.z, 20, 0.01);
}

TEST_F(CameraControls, FocusGlidesToAPointAndStopsThere) {
    controls.FocusOn({100, 0, 50});
    // After a single frame the camera must still be under way: the focus is a glide, not a jump.
    Frame();
    EXPECT_TRUE(controls.IsMoving());
    for (int i = 0; i < 300 && controls.IsMoving(); ++i) Frame();
    Vec3 centre = Board({540, 960});
    EXPECT_NEAR(centre.x, 100, 0.05);
    EXPECT_NEAR(centre.z, 50, 0.05);
}
