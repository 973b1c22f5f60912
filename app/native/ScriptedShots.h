#pragma once
// Offscreen pictures of a scripted game: the headless front end (fixed frame time, real input
// through the interface ray cast) plays the game runner's JSON commands (docs/game-runner.md),
// and the renderer draws the scene whenever a picture is wanted. The script adds one command:
//   {"cmd":"screenshot","file":"out.png"}   draws the scene as it is now into a PNG
//
// Needs a current GL context (an OffscreenContext).
#include <iosfwd>
#include <memory>
#include <string>

#include "app/frontend/Frontend.h"
#include "platform/render/RenderTarget.h"

namespace eng {
class SaveStore;
}  // namespace eng

namespace orvale {

class HeadlessApp;
class Runner;

class ScriptedShots {
  public:
    ScriptedShots(int width, int height, int samples = 4);
    ~ScriptedShots();

    // Starts the renderer and opens `scene` (the game runs its first two frames, as in the
    // runner). False with the reason in `error`.
    bool Start(const std::string& assetDir, StartScene scene, std::string& error);
    // The store the game saves into (before Start; none by default).
    void SetStore(eng::SaveStore* store) { store_ = store; }

    // Answers one command line ("" for blank lines and '#' comment lines).
    std::string Run(const std::string& line);
    // Plays a script: one command per line. Answers go to `answers`. Stops at the first command
    // that fails: false with "line N: <error>" in `error`.
    bool RunScript(std::istream& script, std::ostream& answers, std::string& error);

    // The scene drawn as it is now.
    eng::PixelImage Capture();
    bool quitRequested() const;
    HeadlessApp& app() { return *app_; }

  private:
    int width_, height_, samples_;
    eng::Renderer renderer_;
    eng::RenderTarget target_;
    std::unique_ptr<HeadlessApp> app_;
    std::unique_ptr<Runner> runner_;
    eng::SaveStore* store_ = nullptr;
};

}  // namespace orvale
