#include <gtest/gtest.h>

#include "platform/input/Input.h"

using eng::Input;
using eng::Touch;
using eng::TouchPhase;
using eng::Vec2;

TEST(Input, PressAndReleaseBeforeOneFrameAreBothSeen) {
    Input in;
    in.SetPointer(true, 10, 20);
    in.SetPointer(false, 12, 22);
    EXPECT_TRUE(in.pointerDown());
    EXPECT_TRUE(in.pointerUp());
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_EQ(in.pressPosition(), (Vec2{10, 20}));
    EXPECT_EQ(in.pointerPosition(), (Vec2{12, 22}));
    in.EndFrame();
    EXPECT_FALSE(in.pointerDown());
    EXPECT_FALSE(in.pointerUp());
}

TEST(Input, HeldPointerReportsDownOnceThenHeldThenUp) {
    Input in;
    in.SetPointer(true, 5, 5);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_FALSE(in.GetMouseButtonDown(1));
    in.EndFrame();
    in.SetPointer(true, 8, 9);  // same state: only moves
    EXPECT_FALSE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());
    // Movement since the previous position: from (5, 5) to (8, 9) gives (3, 4).
    EXPECT_EQ(in.pointerDelta(), (Vec2{3, 4}));
    in.EndFrame();
    in.SetPointer(false, 8, 9);
    EXPECT_TRUE(in.pointerUp());
    EXPECT_FALSE(in.pointerHeld());
    in.EndFrame();
    EXPECT_FALSE(in.pointerUp());
    EXPECT_EQ(in.pressPosition(), (Vec2{5, 5}));
}

TEST(Input, ReleaseThenNewPressInOneFrameShowsThePressNextFrame) {
    Input in;
    in.SetPointer(true, 1, 1);
    in.EndFrame();
    in.SetPointer(false, 1, 1);
    // The frame already holds a release, so this press is kept back until EndFrame. Otherwise one
    // frame would show both edges and their order would be lost.
    in.SetPointer(true, 50, 60);
    EXPECT_TRUE(in.pointerUp());
    EXPECT_FALSE(in.pointerDown());
    in.EndFrame();
    EXPECT_TRUE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_FALSE(in.pointerUp());
    EXPECT_EQ(in.pressPosition(), (Vec2{50, 60}));
}

TEST(Input, TouchesTrackPhasesAndDriveThePointer) {
    Input in;
    Touch a{7, {100, 100}, {}, TouchPhase::Began};
    Touch b{9, {300, 300}, {}, TouchPhase::Began};
    Touch two[] = {a, b};
    in.SetTouches(two, 2);
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_TRUE(in.pointerDown());
    EXPECT_EQ(in.firstTouchPosition(), (Vec2{100, 100}));
    in.EndFrame();

    two[1].position = {320, 290};
    // The array still says Began for both, so the phases seen here are worked out from the earlier
    // positions. The second touch went from (300, 300) to (320, 290), a delta of (20, -10).
    in.SetTouches(two, 2);
    EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(in.GetTouch(1).deltaPosition, (Vec2{20, -10}));
    in.EndFrame();

    Touch many[] = {a, b, a};
    in.SetTouches(many, 3);  // more than we keep
    EXPECT_EQ(in.touchCount(), Input::kMaxTouches);
    // An empty list means all fingers have lifted, which also releases the pointer they were
    // driving.
    in.SetTouches(nullptr, 0);
    EXPECT_TRUE(in.pointerUp());
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, ScrollAccumulatesWithinAFrame) {
    Input in;
    in.AddScroll(1);
    in.AddScroll(0.5f);
    EXPECT_FLOAT_EQ(in.scrollDelta(), 1.5f);
    in.EndFrame();
    EXPECT_FLOAT_EQ(in.scrollDelta(), 0);
}

// The moments a front end stamps on a press and a release reach the readers with them, also when
// the press is held back to the next frame; a change without a stamp reads -1 (not known).
TEST(Input, StampsOfPressAndReleaseReachTheReaders) {
    Input in;
    in.SetPointer(true, 1, 1, 2.5);
    in.SetPointer(false, 1, 1, 2.6);
    EXPECT_DOUBLE_EQ(in.pressTime(), 2.5);
    EXPECT_DOUBLE_EQ(in.releaseTime(), 2.6);
    in.EndFrame();

    in.SetPointer(true, 1, 1);  // no stamp
    EXPECT_DOUBLE_EQ(in.pressTime(), -1);
    in.EndFrame();
    // Released and pressed again before one frame: the new press and its release show next frame,
    // each with its own stamp.
    in.SetPointer(false, 1, 1, 3.0);
    in.SetPointer(true, 4, 4, 3.1);
    in.SetPointer(false, 4, 4, 3.2);
    EXPECT_DOUBLE_EQ(in.releaseTime(), 3.0);
    in.EndFrame();
    EXPECT_TRUE(in.pointerDown());
    EXPECT_TRUE(in.pointerUp());
    EXPECT_DOUBLE_EQ(in.pressTime(), 3.1);
    EXPECT_DOUBLE_EQ(in.releaseTime(), 3.2);
    in.EndFrame();

    // Touches carry the stamp to the pointer; a nonsense stamp counts as none.
    Touch f{1, {9, 9}, {}, TouchPhase::Began};
    in.SetTouches(&f, 1, 5.0);
    EXPECT_DOUBLE_EQ(in.pressTime(), 5.0);
    in.EndFrame();
    in.SetTouches(nullptr, 0, -3.0);
    EXPECT_DOUBLE_EQ(in.releaseTime(), -1);
}
