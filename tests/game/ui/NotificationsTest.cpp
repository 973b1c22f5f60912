// The toast: its reading time by length, its fade, and requests dropped while one shows.
#include <gtest/gtest.h>

#include <string>

#include "game/ui/UI_Panel_Notifications.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace {

// Puts one panel with its box into the engine's own scene. Times are measured by stepping the
// engine, so no test waits in real time.
class Notifications : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Scene& s = *engine.scene();
        s.BeginBuild();
        eng::GameObject* obj = s.CreateObject("Notifications");
        eng::GameObject* box = obj->CreateChild("Box");
        box->AddComponent<eng::CanvasGroup>();
        panel = obj->AddComponent<UI_Panel_Notifications>();
        panel->notification_small = box;
        panel->text_notification_small = box->AddComponent<eng::Text>();
        s.EndBuild();
        eng::Feedback::Default().Register("note_show");
        eng::Feedback::Default().Register("note_hide");
        eng::Feedback::Default().ClearHistory();
        // The panel needs this frame before a test: Alpha reads cg_notification_small, which the
        // fixture never assigns.
        engine.Step(0.01);
    }
    // Seconds until the message showing is gone, in steps of 0.01 s.
    double TimeToGone() {
        double t = 0;
        // The 20 s limit turns a message that never closes into a failed check instead of an
        // endless loop.
        while (panel->opened && t < 20) {
            engine.Step(0.01);
            t += 0.01;
        }
        return t;
    }
    float Alpha() const { return panel->cg_notification_small->alpha; }

    eng::Engine engine;
    UI_Panel_Notifications* panel = nullptr;
};

TEST_F(Notifications, AMessageStaysLongEnoughToReadThenFadesInFourTenths) {
    struct Case {
        std::string text;
        double stays;
    };
    // A second to notice it, then 15 characters a second; at least 2.5 s, at most 10 s. Blanks
    // at the ends and markup are not read.
    const Case cases[] = {
        {"金币不足    ", 2.5},
        {"Your island is back; a few damaged values of your save were repaired.", 1 + 69.0 / 15},
        {"  <color=#FF0000>" + std::string(45, 'x') + "</color>   ", 4.0},
        {std::string(200, 'x'), 10.0},
    };
    // By the rule above, 4 characters need 1.27 s and are raised to 2.5; 45 need 1 + 3 = 4 s; 200
    // need 14.3 s and are cut to 10.
    for (const Case& c : cases) {
        // Without this the note_hide of the previous case would end the loop below at once, with t
        // at 0.
        eng::Feedback::Default().ClearHistory();
        ASSERT_TRUE(panel->ShowNotificationSmall(c.text));
        EXPECT_EQ(Alpha(), 1) << c.text;
        // Blanks and markup are left out of the timing only; the text itself is shown unchanged.
        EXPECT_EQ(panel->text_notification_small->text, c.text);
        double t = 0;
        while (eng::Feedback::Default().PlayCount("note_hide") == 0 && t < 20) {
            engine.Step(0.01);
            t += 0.01;
        }
        // The tolerance is one and a half steps, as the time is only known to the nearest step.
        EXPECT_NEAR(t, c.stays, 0.015) << c.text;
        EXPECT_NEAR(TimeToGone(), UI_Panel_Notifications::kHideSeconds, 0.015) << c.text;
        EXPECT_EQ(Alpha(), 0) << c.text;
    }
}

TEST_F(Notifications, RequestsWhileOneShowsOrFadesAreDropped) {
    EXPECT_TRUE(panel->ShowNotificationSmall("first"));
    EXPECT_FALSE(panel->ShowNotificationSmall("second"));
    // Five characters need 1.33 s, so the minimum applies and one long step just past it starts
    // the fade.
    engine.Step(UI_Panel_Notifications::kMinSeconds + 0.01);  // fading now
    ASSERT_EQ(eng::Feedback::Default().PlayCount("note_hide"), 1);
    EXPECT_FALSE(panel->ShowNotificationSmall("third"));
    EXPECT_EQ(panel->text_notification_small->text, "first");
    EXPECT_EQ(panel->dropped(), 2);
    // Called only to let the fade run out, as a new message is accepted only once the old one is
    // gone.
    TimeToGone();
    panel->ShowNotificationSmall("fourth");
    EXPECT_TRUE(panel->opened);
    EXPECT_EQ(panel->text_notification_small->text, "fourth");
    // Counts "first" and "fourth": the refused requests must not play the feedback.
    EXPECT_EQ(eng::Feedback::Default().PlayCount("note_show"), 2);
}

}  // namespace
