#pragma once
// The game on a phone-shaped screen with a notch and a home bar, played through the game runner's
// lines as a player's taps would; and what a player would find under a point of the screen.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "app/headless/GameRunner.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "app/scene/DeveloperMenu.h"
#include "app/scene/GameScene.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/persistence/SavingScript.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRect.h"

class NoticesTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 780, kHeight = 1688;
    // A notch above and a home bar below, as on a phone held upright.
    static constexpr float kSafeY = 68, kSafeHeight = kHeight - 68 - 94;

    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        eng::Random::Default().Seed(20240611);
        // The runner's store, as a player's device keeps it.
        app.engine().app().saveStore = &store;
        SavingScript::SetStore(&store);
        RegisterGameScenes(app.engine());
        orvale::GameRunner::AddCommands(runner, app);
        developerMenu_ = DeveloperMenuEnabled();
        SetDeveloperMenuEnabled(true);  // as the runner has it: the store commands work
    }
    void TearDown() override {
        SetDeveloperMenuEnabled(developerMenu_);
        SavingScript::SetStore(nullptr);
        app.engine().app().saveStore = nullptr;
        UI_Tutorial::startPastTutorial = false;
        eng::Log::SetStderrEnabled(true);
    }

    nlohmann::json Run(const nlohmann::json& cmd) {
        const nlohmann::json a = nlohmann::json::parse(runner.HandleLine(cmd.dump()));
        EXPECT_TRUE(a.value("ok", false)) << cmd.dump() << ": " << a.dump();
        return a;
    }
    nlohmann::json State() { return Run({{"cmd", "state"}}); }
    void Advance(double s) { Run({{"cmd", "advance"}, {"seconds", s}}); }

    // A game past the first-run tutorial, on the notched screen.
    void StartPastTutorial() {
        Run({{"cmd", "new_game"}, {"past_tutorial", true}});
        Run({{"cmd", "safe_area"}, {"x", 0}, {"y", kSafeY}, {"width", kWidth}, {"height", kSafeHeight}});
        Advance(0.5);
    }

    // One tile of a kind on a cell, turned right `turns` times, then accepted.
    void PlaceTile(int groupNr, int tileNr, int cell, int turns, int pos = -1, int id = -1) {
        nlohmann::json add = {{"cmd", "add_card"}, {"groupNr", groupNr}, {"tileNr", tileNr}};
        if (pos >= 0) add.update({{"attachedNodePos", pos}, {"attachedNodeID", id}});
        Run(add);
        Advance(1.1);
        Run({{"cmd", "dock_scroll"}, {"card", 0}});
        Run({{"cmd", "tap_widget"}, {"path", State()["stack"]["cards"][0]["path"]}});
        Run({{"cmd", "tap_cell"}, {"index", cell}});
        Advance(0.6);
        for (int i = 0; i < turns; ++i) {
            Run({{"cmd", "tap_widget"}, {"path", "Canvas/BuildButtons/Right"}});
            Advance(0.5);
        }
        Run({{"cmd", "tap_widget"}, {"path", "Canvas/BuildButtons/Accept"}});
        Advance(1.1);
    }

    static eng::UIRect BoxOf(const nlohmann::json& note) {
        const auto& b = note["box"];
        return {b["x"].get<float>(), b["y"].get<float>(), b["width"].get<float>(), b["height"].get<float>()};
    }

    // The button a tap at `p` would reach, if any (a cover over most of the screen is not one).
    static const eng::Button* ButtonUnder(eng::Vec2 p) {
        const eng::EventSystem* es = eng::EventSystem::current();
        if (!es) return nullptr;
        const eng::RaycastResult hit = es->Raycast(p);
        for (const eng::GameObject* g = hit.gameObject; g; g = g->parent())
            if (const auto* b = g->GetComponent<eng::Button>()) {
                eng::UIRect r;
                if (!b->IsInteractable() || !b->rectTransform() || !b->rectTransform()->GetScreenRect(r))
                    return nullptr;
                if (r.width * r.height > 0.4f * kWidth * kHeight) return nullptr;
                return b;
            }
        return nullptr;
    }
    // Every button found under a grid of points over `r` (empty: the rectangle covers no control).
    static std::string ButtonsUnder(const eng::UIRect& r) {
        std::string found;
        for (int i = 0; i <= 12; ++i)
            for (int j = 0; j <= 6; ++j) {
                const eng::Vec2 p{r.x + r.width * float(i) / 12, r.y + r.height * float(j) / 6};
                if (const eng::Button* b = ButtonUnder(p)) {
                    const std::string path = b->gameObject()->Path();
                    if (found.find(path) == std::string::npos) found += path + " ";
                }
            }
        return found;
    }
    static bool InsideSafeArea(const eng::UIRect& r) {
        return r.x >= 0 && r.xMax() <= kWidth && r.y >= kSafeY && r.yMax() <= kSafeY + kSafeHeight;
    }

    bool developerMenu_ = false;
    eng::MemoryStore store;
    orvale::HeadlessApp app{kWidth, kHeight};
    orvale::Runner runner{app};
};
