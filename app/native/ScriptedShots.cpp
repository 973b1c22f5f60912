/*
 * Plays JSON command lines against a headless game and draws its scene into an offscreen target
 * when a picture is wanted. Start must succeed before Run or RunScript, since it builds the app
 * and then the runner that answers the lines. RunScript feeds lines through Run, and the
 * screenshot command calls back into Capture, so a picture shows the state left by the commands
 * before it.
 */
#include "app/native/ScriptedShots.h"

#include <istream>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/headless/GameRunner.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "game/persistence/SavingScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace orvale {
using nlohmann::json;

ScriptedShots::ScriptedShots(int width, int height, int samples) : width_(width), height_(height), samples_(samples) {}

ScriptedShots::~ScriptedShots() {
    // The runner goes first because it was built on a reference to the app.
    runner_.reset();
    if (app_) app_->LoadScene(-1);  // the scene goes while the engine's systems still exist
    app_.reset();
    if (store_) SavingScript::SetStore(nullptr);
}

bool ScriptedShots::Start(const std::string& assetDir, StartScene scene, std::string& error) {
    if (!renderer_.Init(assetDir)) {
        error = "the renderer could not start";
        return false;
    }
    if (!target_.Create(width_, height_, samples_)) {
        error = "no offscreen framebuffer of " + std::to_string(width_) + "x" + std::to_string(height_);
        return false;
    }
    // The game's screen is the part of the picture a window of its size gives the game.
    const GameArea area = GameAreaIn(width_, height_);
    app_ = std::make_unique<HeadlessApp>(area.width, area.height, 1.0 / 60.0);
    app_->engine().app().saveStore = store_;
    // The game saves into the given store (--data-dir), not into one in memory of its own.
    if (store_) SavingScript::SetStore(store_);
    if (!OpenStartScene(app_->engine(), scene, error)) return false;
    app_->Step(2);  // the start scene opens the game scene, whose objects start
    runner_ = std::make_unique<Runner>(*app_);
    GameRunner::AddCommands(*runner_, *app_);
    runner_->AddCommand("screenshot", [this](const json& r) {
        auto it = r.find("file");
        // The type is tested before the string is read, because get throws on a JSON value of
        // another type.
        if (it == r.end() || !it->is_string() || it->get<std::string>().empty())
            return json{{"ok", false}, {"error", "missing string 'file'"}};
        std::string file = it->get<std::string>();
        if (!eng::WritePng(file, Capture())) return json{{"ok", false}, {"error", "cannot write " + file}};
        return json{{"file", file}};
    });
    return true;
}

std::string ScriptedShots::Run(const std::string& line) {
    size_t first = line.find_first_not_of(" \t\r");
    // Counting \r as blank makes an empty line of a CRLF script yield the empty answer that
    // RunScript skips.
    if (first == std::string::npos || line[first] == '#') return {};
    return runner_->HandleLine(line);
}

bool ScriptedShots::RunScript(std::istream& script, std::ostream& answers, std::string& error) {
    std::string line;
    for (int n = 1; !quitRequested() && std::getline(script, line); ++n) {
        std::string answer = Run(line);
        if (answer.empty()) continue;
        answers << answer << '\n';
        // With exceptions off, malformed text gives a discarded value, which is no object, so the
        // raw answer becomes the error.
        json a = json::parse(answer, nullptr, false);
        if (!a.is_object() || !a.value("ok", false)) {
            error = "line " + std::to_string(n) + ": " + (a.is_object() ? a.value("error", answer) : answer);
            return false;
        }
    }
    return true;
}

eng::PixelImage ScriptedShots::Capture() {
    target_.Bind();
    const GameArea area = GameAreaIn(width_, height_);
    if (area.Letterboxed(width_, height_)) renderer_.Clear(width_, height_, kLetterboxBars);
    if (eng::Scene* s = app_->scene()) renderer_.Render(*s, area.width, area.height, area.x, area.y);
    // Waits until the drawing is complete before the pixels are read.
    glFinish();
    return target_.Read();
}

bool ScriptedShots::quitRequested() const { return runner_ && runner_->quitRequested(); }

}  // namespace orvale
