#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/headless/DemoScene.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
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
    HeadlessApp app;
    TestDriver driver{app};
    void SetUp() override {
        app.engine().RegisterScene(0, DemoScene::Build);
        app.LoadScene(0);
        app.Step();
    }
};

TEST_F(Demo, TapsAButtonByPathThroughTheEventSystem) {
    EXPECT_EQ(driver.TextOf("Canvas/Panel/Counter"), "Taps: <color=#FFD700>0</color>");
    ASSERT_TRUE(driver.TapWidget("Canvas/Panel/Button")) << driver.lastError();
    ASSERT_TRUE(driver.TapWidget("Canvas/Panel/Button/Text")) << driver.lastError();  // its label: same button
    WidgetState counter = driver.State("Canvas/Panel/Counter");
    EXPECT_EQ(counter.plainText, "Taps: 2");
    EXPECT_FLOAT_EQ(driver.State("Canvas/Panel/Progress").value, 0.2f);
    EXPECT_FLOAT_EQ(driver.State("Canvas/Panel/Ring").fill, 0.2f);
    EXPECT_TRUE(driver.State("Canvas/Panel/Button").interactable);
}

TEST_F(Demo, RefusesWidgetsThatCannotBeTapped) {
    EXPECT_FALSE(driver.TapWidget("Canvas/Nope"));
    EXPECT_NE(driver.lastError().find("no object"), std::string::npos);

    driver.Find("Canvas/Panel/Button")->SetActive(false);
    EXPECT_FALSE(driver.TapWidget("Canvas/Panel/Button"));
    EXPECT_NE(driver.lastError().find("not active"), std::string::npos);
    driver.Find("Canvas/Panel/Button")->SetActive(true);

    // A full-screen panel on top takes the tap: the driver says so and taps nothing.
    auto* cover = eng::UIBuilder::NewImage(driver.Find("Canvas"), "Cover", {}, {2000, 3000});
    EXPECT_FALSE(driver.TapWidget("Canvas/Panel/Button"));
    EXPECT_NE(driver.lastError().find("covered by 'Canvas/Cover'"), std::string::npos);
    cover->gameObject()->AddComponent<eng::CanvasGroup>()->blocksRaycasts = false;
    EXPECT_TRUE(driver.TapWidget("Canvas/Panel/Button"));
    EXPECT_EQ(driver.State("Canvas/Panel/Counter").plainText, "Taps: 1");
}

TEST(HeadlessAppClock, AdvanceLandsExactlyOnTheTime) {
    HeadlessApp app(1080, 1920, 0.1);
    EXPECT_EQ(app.Advance(0.25), 3);  // 0.1 + 0.1 + 0.05
    EXPECT_NEAR(app.engine().clock().time(), 0.25, 1e-9);
    app.Step(2);
    EXPECT_NEAR(app.engine().clock().time(), 0.45, 1e-9);
    EXPECT_EQ(app.Advance(-1), 0);
    app.SetScreenSize(0, 100);  // refused
    EXPECT_EQ(app.engine().app().screenWidth, 1080);
}

class RunnerTest : public Demo {
  protected:
    Runner runner{app};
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
        {"{\"cmd\":\"tap\",\"x\":\"ten\",\"y\":10}", false, "missing number 'x'"},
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
    for (auto& c : cases) {
        json a = Ask(c.line);
        EXPECT_EQ(a["ok"], c.ok) << c.line;
        if (!c.ok) {
            EXPECT_NE(a["error"].get<std::string>().find(c.errorPart), std::string::npos) << a.dump();
        }
    }
    EXPECT_EQ(runner.HandleLine("   "), "");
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
    EXPECT_EQ(runner.Run(in, out), 0);
    std::istringstream lines(out.str());
    std::vector<json> answers;
    for (std::string l; std::getline(lines, l);) answers.push_back(json::parse(l));
    ASSERT_EQ(answers.size(), 6u);  // nothing after quit
    EXPECT_EQ(answers[0]["ok"], true);
    EXPECT_EQ(answers[0]["id"], 7);
    EXPECT_EQ(answers[1]["ok"], false);
    EXPECT_EQ(answers[2]["plain"], "Taps: 1");
    EXPECT_FLOAT_EQ(answers[3]["value"].get<float>(), 0.1f);
    bool sawButton = false;
    for (auto& o : answers[4]["objects"])
        if (o["path"] == "Canvas/Panel/Button") {
            sawButton = true;
            EXPECT_NE(std::find(o["components"].begin(), o["components"].end(), "Button"), o["components"].end());
        }
    EXPECT_TRUE(sawButton);
}
