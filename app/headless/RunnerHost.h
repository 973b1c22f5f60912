#pragma once
// What the scripted runner plays against: an engine with its interface event system, whose frames
// the runner can run. The headless front end (HeadlessApp) runs them on a manual clock; the web
// page runs real frames of its game, drawn on its canvas. See docs/game-runner.md.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"

namespace eng {
class EventSystem;
class Input;
class Scene;
}  // namespace eng

namespace orvale {

class RunnerHost {
  public:
    virtual ~RunnerHost() = default;

    virtual eng::Engine& engine() = 0;
    virtual eng::EventSystem& eventSystem() = 0;
    eng::Input& input() { return engine().input(); }
    eng::Scene* scene() { return engine().scene(); }
    // Register scene builders on engine() first; loads at once when no frame runs.
    void LoadScene(int index) { engine().LoadScene(index); }

    // Runs n frames of the host's frame time.
    virtual void Step(int frames = 1) = 0;
    // Runs frames until the game clock has moved on by `seconds` (the last one shorter if needed);
    // returns the number of frames run.
    virtual int Advance(double seconds) = 0;
    // Screen size in pixels; the safe area becomes the whole screen.
    virtual void SetScreenSize(int width, int height) = 0;
    // The application goes to the background (true) or comes back (false).
    virtual void Pause(bool paused) { engine().Pause(paused); }

    // Why this host does not run `request` (a command object with a string "cmd"); empty when it
    // does. The runner answers the refusal as the command's error and changes nothing.
    virtual std::string Refusal(const nlohmann::json& request) const {
        (void)request;
        return {};
    }
};

}  // namespace orvale
