// The runner against a host that refuses some commands (as the web page refuses what needs a fake
// clock or a screen of its own), and the save store's developer commands.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/headless/GameRunner.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "app/scene/DeveloperMenu.h"
#include "app/scene/GameScene.h"
#include "game/persistence/SavingScript.h"
#include "platform/core/Engine.h"
#include "platform/services/Log.h"
#include "platform/store/MemoryStore.h"

namespace {

using nlohmann::json;

// A host that refuses "screen" and "advance" beyond a second, as a page with real frames would.
class PickyHost : public orvale::HeadlessApp {
  public:
    // An empty answer lets the command run, and any other text becomes the reason the runner
    // reports. A request without "seconds" counts as 0 and passes, as does exactly 1; 5 is
    // refused.
    std::string Refusal(const json& request) const override {
        const std::string cmd = request["cmd"].get<std::string>();
        if (cmd == "screen") return "no screen of its own";
        if (cmd == "advance" && request.value("seconds", 0.0) > 1) return "at most a second";
        return {};
    }
};

// The store is declared first and the runner last, so destruction runs runner, app, store, and the
// store outlives both users.
class RunnerHostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        app.engine().app().saveStore = &store;
        // The engine and the saving script are given the same store, and both before LoadScene, so
        // that the scene starts with it in place.
        SavingScript::SetStore(&store);
        RegisterGameScenes(app.engine());
        orvale::GameRunner::AddCommands(runner, app);
        app.LoadScene(0);
        app.Step(2);
    }
    void TearDown() override {
        // The developer switch and the script's store pointer are static state that outlives the
        // fixture. Without these resets the next test would inherit an open menu and a pointer to
        // a destroyed store.
        SetDeveloperMenuEnabled(false);
        SavingScript::SetStore(nullptr);
        app.engine().app().saveStore = nullptr;
        eng::Log::SetStderrEnabled(true);
    }
    json Ask(const json& cmd) { return json::parse(runner.HandleLine(cmd.dump())); }

    eng::MemoryStore store;
    PickyHost app;
    orvale::Runner runner{app};
};

TEST_F(RunnerHostTest, ARefusedCommandAnswersTheHostsReasonAndChangesNothing) {
    // The cases run one after another on the same app, so their frames add up: three refusals add
    // none, and 0.5 s at 60 frames a second adds the 30 expected below.
    const auto frame = app.engine().clock().frameCount();
    struct Case {
        json cmd;
        const char* error;  // nullptr: runs
    } cases[] = {
        {{{"cmd", "screen"}, {"width", 200}, {"height", 300}}, "no screen of its own"},
        {{{"cmd", "advance"}, {"seconds", 5}}, "at most a second"},
        {{{"cmd", "nosuch"}}, "unknown command 'nosuch'"},  // unknown stays unknown
        {{{"cmd", "advance"}, {"seconds", 0.5}}, nullptr},
    };
    for (const Case& c : cases) {
        const json a = Ask(c.cmd);
        if (c.error) {
            EXPECT_EQ(a["ok"], false) << c.cmd.dump();
            EXPECT_EQ(a["error"], c.error) << c.cmd.dump();
        } else {
            EXPECT_EQ(a["ok"], true) << c.cmd.dump() << " -> " << a.dump();
        }
    }
    // Only the half second ran; the screen kept its size.
    EXPECT_EQ(app.engine().clock().frameCount(), frame + 30);
    // 1080 is the width before the refused request, which asked for 200.
    EXPECT_EQ(app.engine().app().screenWidth, 1080);
}

TEST_F(RunnerHostTest, TheStoreCommandsWriteDeleteAndReadKeysOnlyWhereTheDeveloperMenuIsOn) {
    SetDeveloperMenuEnabled(false);
    for (const json& cmd :
         {json{{"cmd", "store_set"}, {"key", "k"}, {"value", "v"}}, json{{"cmd", "store_get"}, {"key", "k"}}}) {
        const json a = Ask(cmd);
        EXPECT_EQ(a["ok"], false) << cmd.dump();
        EXPECT_NE(a["error"].get<std::string>().find("developer"), std::string::npos) << a.dump();
    }
    // This looks into the store directly, because store_get is itself refused while the menu is
    // off.
    EXPECT_FALSE(store.Has("k")) << "a refused write changes nothing";

    SetDeveloperMenuEnabled(true);
    // The accented letter and the quotes have to survive JSON escaping in both directions; the
    // store must hold the plain text, without the escapes.
    EXPECT_EQ(Ask({{"cmd", "store_set"}, {"key", "k"}, {"value", "a\u00e9 \"b\""}})["written"], true);
    EXPECT_EQ(store.Get("k", ""), "a\u00e9 \"b\"");
    json got = Ask({{"cmd", "store_get"}, {"key", "k"}});
    EXPECT_EQ(got["status"], "found");
    EXPECT_EQ(got["value"], "a\u00e9 \"b\"");

    // A null value deletes the key, and the answer still says "written". Reading it afterwards
    // gives status "missing" with a null value.
    EXPECT_EQ(Ask({{"cmd", "store_set"}, {"key", "k"}, {"value", nullptr}})["written"], true);
    EXPECT_FALSE(store.Has("k"));
    got = Ask({{"cmd", "store_get"}, {"key", "k"}});
    EXPECT_EQ(got["status"], "missing");
    EXPECT_TRUE(got["value"].is_null());

    // Malformed requests are refused before the store is touched.
    for (const json& cmd :
         {json{{"cmd", "store_set"}, {"key", "k"}}, json{{"cmd", "store_set"}, {"key", 3}, {"value", "v"}},
          json{{"cmd", "store_set"}, {"key", "k"}, {"value", 5}}, json{{"cmd", "store_get"}}}) {
        // The menu is still on, so these refusals come from the form of the request: no value, a
        // numeric key, a numeric value, no key. A left-out value must not be taken for null, which
        // would delete.
        EXPECT_EQ(Ask(cmd)["ok"], false) << cmd.dump();
    }
    EXPECT_FALSE(store.Has("k"));
}

}  // namespace
