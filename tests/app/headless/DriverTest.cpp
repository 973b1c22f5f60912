/*
 * Drives a small demo scene in a headless app through the test driver, which taps and reads
 * widgets by path, and through the runner, which takes JSON requests line by line. The fixtures
 * stack up: Demo loads scene 0, and RunnerTest puts a runner on the same app, so a request and a
 * direct look at the app see one scene and one clock. Requests go in singly through HandleLine or
 * as a whole stream through Run. Refusals are matched by a part of their text. Apart from these,
 * one test pins the stepped clock and one feeds type names to BareTypeName.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "app/headless/RunnerDemoScene.h"
#include "app/headless/TestDriver.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIBuilder.h"

using nlohmann::json;
using namespace orvale;

class Demo : public ::testing::Test {
  protected:
    // Declared before the driver, which is built from it: members are constructed in this order
    // and destroyed in reverse.
    HeadlessApp app;
    TestDriver driver{app};
    void SetUp() override {
        // Scene 0 needs its builder before LoadScene(0) asks for it. The step then runs one frame,
        // so no test starts on a scene that has never been through one.
        app.engine().RegisterScene(0, RunnerDemoScene::Build);
        app.LoadScene(0);
        app.Step();
    }
};

TEST_F(Demo, TapsAButtonByPathThroughTheEventSystem) {
    // TextOf keeps the colour tags; plainText, read below, has them stripped.
    EXPECT_EQ(driver.TextOf("Canvas/Panel/Counter"), "Taps: <color=#FFD700>0</color>");
    ASSERT_TRUE(driver.TapWidget("Canvas/Panel/Button")) << driver.lastError();
    ASSERT_TRUE(driver.TapWidget("Canvas/Panel/Button/Text")) << driver.lastError();  // its label: same button
    WidgetState counter = driver.State("Canvas/Panel/Counter");
    EXPECT_EQ(counter.plainText, "Taps: 2");
    // The bar and the ring both move by a tenth for each tap, so two taps give 0.2.
    EXPECT_FLOAT_EQ(driver.State("Canvas/Panel/Progress").value, 0.2f);
    EXPECT_FLOAT_EQ(driver.State("Canvas/Panel/Ring").fill, 0.2f);
    EXPECT_TRUE(driver.State("Canvas/Panel/Button").interactable);
}

TEST_F(Demo, RefusesWidgetsThatCannotBeTapped) {
    EXPECT_FALSE(driver.TapWidget("Canvas/Nope"));
    EXPECT_NE(driver.lastError().find("no object"), std::string::npos);

    // Find has to reach an inactive object too, since the same call switches the button on again
    // below.
    driver.Find("Canvas/Panel/Button")->SetActive(false);
    EXPECT_FALSE(driver.TapWidget("Canvas/Panel/Button"));
    EXPECT_NE(driver.lastError().find("not active"), std::string::npos);
    driver.Find("Canvas/Panel/Button")->SetActive(true);

    // A full-screen panel on top takes the tap: the driver says so and taps nothing.
    auto* cover = eng::UIBuilder::NewImage(driver.Find("Canvas"), "Cover", {}, {2000, 3000});
    EXPECT_FALSE(driver.TapWidget("Canvas/Panel/Button"));
    EXPECT_NE(driver.lastError().find("covered by 'Canvas/Cover'"), std::string::npos);
    // The cover stays on top but no longer takes the tap. The count of 1 then shows that neither
    // refused attempt reached the button.
    cover->gameObject()->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
    EXPECT_TRUE(driver.TapWidget("Canvas/Panel/Button"));
    EXPECT_EQ(driver.State("Canvas/Panel/Counter").plainText, "Taps: 1");
}

TEST(HeadlessAppClock, AdvanceLandsExactlyOnTheTime) {
    HeadlessApp app(1080, 1920, 0.1);
    EXPECT_EQ(app.Advance(0.25), 3);  // 0.1 + 0.1 + 0.05
    EXPECT_NEAR(app.engine().clock().time(), 0.25, 1e-9);
    app.Step(2);
    // The shortened last frame of Advance does not change the frame length: two full frames of 0.1
    // bring 0.25 to 0.45.
    EXPECT_NEAR(app.engine().clock().time(), 0.45, 1e-9);
    // Negative time runs no frame at all.
    EXPECT_EQ(app.Advance(-1), 0);
    app.SetScreenSize(0, 100);  // refused
    // One bad side refuses the whole size, so the width stays what the constructor was given.
    EXPECT_EQ(app.engine().app().screenWidth, 1080);
}

class RunnerTest : public Demo {
  protected:
    Runner runner{app};
    // The parse throws on an empty answer, which is what a blank line gets, so the blank-line
    // check calls HandleLine itself.
    json Ask(const std::string& line) { return json::parse(runner.HandleLine(line)); }
};

TEST_F(RunnerTest, AnswersCommandsAndErrorsLineByLine) {
    struct Case {
        const char* line;
        bool ok;
        const char* errorPart;
    } cases[] = {
        {"{\"cmd\":\"step\",\"frames\":3}", true, ""},
        {"{\"cmd\":\"advance\",\"seconds\":0.5}", true, ""},
        {"{\"cmd\":\"tap\",\"x\":10,\"y\":10}", true, ""},
        {"{\"cmd\":\"tap\",\"x\":\"ten\",\"y\":10}", false, "'x' must be a number"},
        {"{\"cmd\":\"tap\",\"y\":10}", false, "missing number 'x'"},
        {"{\"cmd\":\"step\",\"frames\":-1}", false, "frames"},
        {"{\"cmd\":\"fly\"}", false, "unknown command 'fly'"},
        {"{\"frames\":1}", false, "missing string 'cmd'"},
        {"[1,2]", false, "JSON object"},
        {"{\"cmd\":\"step\"", false, "malformed JSON"},
        {"not json at all", false, "malformed JSON"},
        {"{\"cmd\":\"text\",\"path\":\"Canvas/Missing\"}", false, "no object"},
        {"{\"cmd\":\"tap_widget\",\"path\":\"Canvas/Nope\"}", false, "no object"},
        {"{\"cmd\":\"text\",\"path\":\"Canvas/Panel/Ring\"}", false, "has no text"},
        {"{\"cmd\":\"tap_widget\"}", false, "missing string 'path'"},
    };
    // All cases go to one runner in turn, so each also shows that the refusal before it left the
    // runner able to answer.
    for (auto& c : cases) {
        json a = Ask(c.line);
        EXPECT_EQ(a["ok"], c.ok) << c.line;
        if (!c.ok) {
            EXPECT_NE(a["error"].get<std::string>().find(c.errorPart), std::string::npos) << a.dump();
        }
    }
    EXPECT_EQ(runner.HandleLine("   "), "");
}

// Nothing is converted or guessed: each of these used to be answered ok (true read as 1, 2.0 cut
// to 2, 1e39 made infinite, a missing field defaulted, the second "cmd" obeyed, any scene index
// loaded) or took the runner down (an id nested 5000 deep, copied into the answer).
TEST_F(RunnerTest, RefusesRequestsItWouldHaveToGuess) {
    // The brackets balance, so this is well-formed JSON and can be refused only for its depth.
    const std::string deepId = std::string(5000, '[') + std::string(5000, ']');
    struct Case {
        // A std::string and not a C string, because one case carries a NUL byte in its middle and
        // must reach the runner past that point.
        std::string line;
        const char* errorPart;
    };
    const Case cases[] = {
        {"{\"cmd\":\"step\",\"frames\":true}", "'frames' must be a whole number from 0 to 10000000, not true"},
        {"{\"cmd\":\"step\",\"frames\":2.0}", "'frames' must be a whole number from 0 to 10000000, not a fraction"},
        {"{\"cmd\":\"step\",\"frames\":18446744073709551615}", "not 18446744073709551615"},
        {"{\"cmd\":\"tap\",\"x\":1e39,\"y\":1}", "'x' must be a number from"},
        {"{\"cmd\":\"tap\",\"x\":1}", "missing number 'y'"},
        {"{\"cmd\":\"release\",\"y\":1}", "missing number 'x'"},
        {"{\"cmd\":\"advance\"}", "missing number 'seconds'"},
        {"{\"cmd\":\"advance\",\"seconds\":\"1\"}", "'seconds' must be a number from 0 to 1000000, not a string"},
        {"{\"cmd\":\"tap_widget\",\"path\":[\"Canvas\"]}", "'path' must be a string, not a list"},
        {"{\"cmd\":\"tree\",\"all\":1}", "'all' must be true or false"},
        {"{\"cmd\":\"load\",\"scene\":999}", "there is no scene 999"},
        {"{\"cmd\":\"load\",\"scene\":0.0}", "'scene' must be a whole number"},
        {"{\"cmd\":\"screen\",\"width\":100.5,\"height\":100}", "'width' must be a whole number"},
        {"{\"cmd\":\"step\",\"cmd\":\"fly\"}", "the key \"cmd\" appears twice"},
        {"{\"cmd\":\"step\",\"id\":" + deepId + "}", "nested deeper than"},
        {std::string("{\"cmd\":\"step\"}\0{\"cmd\":\"fly\"}", 29), "a NUL byte"},
    };
    const int scene = app.scene()->buildIndex();
    // Noted before the refusals: had true been taken for one frame, the count would be higher
    // afterwards.
    const int frame = int(app.engine().clock().frameCount());
    for (const Case& c : cases) {
        const json a = Ask(c.line);
        EXPECT_EQ(a["ok"], false) << c.line.substr(0, 60);
        // An answer without an error text gives an empty string here, so the case fails with a
        // message and not an exception. The cut keeps very long answers out of the log.
        EXPECT_NE(a.value("error", "").find(c.errorPart), std::string::npos) << a.dump().substr(0, 300);
    }
    // None of them ran a frame or changed the scene.
    EXPECT_EQ(app.scene()->buildIndex(), scene);
    EXPECT_EQ(int(app.engine().clock().frameCount()), frame);
    // What is valid still works.
    EXPECT_EQ(Ask("{\"cmd\":\"load\",\"scene\":0}")["ok"], true);
    // Coordinates come as a pair: release is valid with neither, while y alone was refused above.
    EXPECT_EQ(Ask("{\"cmd\":\"release\"}")["ok"], true);
    // A nested id is allowed below the depth limit and comes back with its structure unchanged.
    EXPECT_EQ(Ask("{\"cmd\":\"tree\",\"all\":true,\"id\":[[{\"n\":1}]]}")["id"], json::parse("[[{\"n\":1}]]"));
}

TEST_F(RunnerTest, AnOverlongLineIsAnsweredWithoutBeingKept) {
    // The long line is nothing but spaces, which at an ordinary length would get no answer, so the
    // error can come only from its length.
    std::istringstream in(std::string(Runner::kMaxLineBytes + 10, ' ') + "\n{\"cmd\":\"step\",\"id\":2}\n");
    std::ostringstream out;
    runner.Run(in, out);
    std::istringstream lines(out.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    // The limit is a literal here while the input is sized from kMaxLineBytes, so the two have to
    // be kept in step.
    EXPECT_EQ(json::parse(first)["error"], "a line holds more than 1048576 bytes");
    // The rest of the overlong line is skipped up to its line break, and the next request is read
    // whole.
    EXPECT_EQ(json::parse(second)["id"], 2);
}

TEST_F(RunnerTest, ScriptTapsAWidgetAndReadsItBack) {
    std::istringstream in(
        "{\"cmd\":\"tap_widget\",\"path\":\"Canvas/Panel/Button\",\"id\":7}\n"
        "garbage\n"
        "{\"cmd\":\"text\",\"path\":\"Canvas/Panel/Counter\"}\n"
        "{\"cmd\":\"widget\",\"path\":\"Canvas/Panel/Progress\"}\n"
        "{\"cmd\":\"tree\"}\n"
        "{\"cmd\":\"quit\"}\n"
        "{\"cmd\":\"step\"}\n");
    std::ostringstream out;
    // The garbage line in the middle does not change the result: Run still returns 0.
    EXPECT_EQ(runner.Run(in, out), 0);
    std::istringstream lines(out.str());
    std::vector<json> answers;
    for (std::string l; std::getline(lines, l);) answers.push_back(json::parse(l));
    ASSERT_EQ(answers.size(), 6u);  // nothing after quit
    // Every line up to quit gets one answer, the garbage included, so answer i belongs to line i.
    // Quit is the sixth of seven lines and is answered itself.
    EXPECT_EQ(answers[0]["ok"], true);
    EXPECT_EQ(answers[0]["id"], 7);
    EXPECT_EQ(answers[1]["ok"], false);
    EXPECT_EQ(answers[2]["plain"], "Taps: 1");
    EXPECT_FLOAT_EQ(answers[3]["value"].get<float>(), 0.1f);
    bool sawButton = false;
    for (auto& o : answers[4]["objects"])
        if (o["path"] == "Canvas/Panel/Button") {
            // The flag catches a tree that leaves the button out, where the check inside the loop
            // would never run.
            sawButton = true;
            EXPECT_NE(std::find(o["components"].begin(), o["components"].end(), "Button"), o["components"].end());
        }
    EXPECT_TRUE(sawButton);
}

namespace anon_check {
namespace {
// Its mangled name has a part for the unnamed namespace between anon_check and Hidden; only the
// last part may come out.
struct Hidden {
    virtual ~Hidden() = default;
};
}  // namespace
}  // namespace anon_check

// Gives a name that goes on with template arguments after the class name, which BareTypeName
// refuses.
template <typename T>
struct Boxed {};

// The tree names components without the demangler: the bare class name of what typeid gives,
// and nothing for a name it cannot read (the caller then shows another form), never a read past
// the end of a damaged name.
TEST(BareTypeName, ReadsClassNamesAndRefusesTheRest) {
    struct Case {
        const char* mangled;
        const char* bare;
    };
    // A mangled name is a length followed by that many characters: 7 and UI_Card. A nested one
    // puts such parts between N and E, so N, 3eng, 6Button, E yields Button. The damaged names
    // each break one rule: 9Short promises nine characters where five follow, the row of nines is
    // too large for a 64-bit length, and N0E has a part of length zero.
    const Case cases[] = {
        {typeid(eng::Button).name(), "Button"},
        {typeid(TestDriver).name(), "TestDriver"},
        {typeid(anon_check::Hidden).name(), "Hidden"},
        {typeid(std::string).name(), ""},  // a template's instance
        {typeid(Boxed<int>).name(), ""},
        {"7UI_Card", "UI_Card"},
        {"N3eng6ButtonE", "Button"},
        {"N3eng6Button", ""},    // no closing E
        {"N3eng6ButtonEx", ""},  // text after the name
        {"9Short", ""},          // length past the end
        {"99999999999999999999x", ""},
        {"N0E", ""},
        {"", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(BareTypeName(c.mangled), c.bare) << (c.mangled ? c.mangled : "(null)");
}
