#pragma once
// What the native window, the offscreen screenshot mode and the browser share: the engine with
// its scene, the renderer, the interface event system, the camera controls and the sound.
// The front end owns the GL context and the clock; it calls Frame once per displayed frame.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace eng {
class SaveStore;
class EventSystem;
class CameraController;
}  // namespace eng

namespace orvale {

// What a front end opens at start: the game (the default), the art gallery, the renderer demo or
// the 50 x 50 board for measurements.
enum class StartScene { Game, Gallery, Demo, Bench };

// "game", "gallery", "demo" or "bench"; false for anything else.
bool ParseStartScene(std::string_view name, StartScene& out);
const char* StartSceneName(StartScene s);

// Loads the game's data files the way the game scene will; false with the loader's message
// ("<file>: <entry>: <problem>") when they are missing or broken.
bool CheckGameContent(std::string& error);

// Registers the scenes of `which` on `engine` and opens the first one. The game is opened only
// when its content loads: otherwise nothing is opened and `error` says why (the caller reports it).
bool OpenStartScene(eng::Engine& engine, StartScene which, std::string& error);

// Where the game draws in a window of the given size. The game is laid out for a phone held
// upright: a window up to 3:4 wide (a phone, a tablet upright) is all game; a wider one (a
// desktop window, a turned screen) shows it as a column of a phone's shape (390 x 844) the
// window's height tall in its middle, with bars at the sides, so the interface keeps the
// proportions and the text size it has on a phone instead of a strip of tiny counters across a
// wide sea.
struct GameArea {
    int x = 0, y = 0, width = 0, height = 0;  // framebuffer pixels, bottom-left origin
    bool Letterboxed(int windowWidth, int windowHeight) const {
        return x != 0 || y != 0 || width != windowWidth || height != windowHeight;
    }
};
GameArea GameAreaIn(int windowWidth, int windowHeight);
// The bars beside a letterboxed game: the deep sea the web page shows round its column.
inline constexpr eng::Color kLetterboxBars{0.165f, 0.435f, 0.561f, 1};

class Frontend {
  public:
    Frontend();
    ~Frontend();

    // Needs a current GL context. False (logged) when the renderer cannot start. Opens no scene.
    bool Init(const std::string& assetDir, int width, int height);
    // Opens the start scene (see OpenStartScene). The game scene brings its own bounded camera
    // controls; the other scenes get free ones from the front end.
    bool Open(StartScene which, std::string& error);
    // Input for this frame is already in engine().input(), in points of the game's area
    // (GameAreaIn). Steps the game by dt and draws it into the bound framebuffer of the given
    // size: the game's screen is that area, the rest is drawn as bars. Only a frame in which
    // something changed is drawn (see platform/core/Redraw.h): true when it was; when false the
    // framebuffer is untouched and the front end shows the last picture (no clear, no swap).
    bool Frame(double dt, int width, int height);
    // The window was uncovered or resized by the system: the next frame is drawn.
    void RequestWindowRedraw();
    // How long the front end may wait for input before the next frame: 0 while something moves
    // (the display's pace), otherwise until the next ambient frame, at most kIdleFrameSeconds,
    // so the game's timers (saving, production cycles) keep running while nothing is drawn.
    double SecondsUntilNextFrame() const;
    static constexpr double kIdleFrameSeconds = 1.0 / 15.0;
    // Draws every frame whatever changed (offscreen pictures and frame-time measurements).
    void SetDrawEveryFrame(bool on) { drawEveryFrame_ = on; }
    // Sea and spinning objects alone are drawn this many times a second.
    static constexpr float kAmbientFrameRate = 0;
    // The application goes to the background (true) or comes back (false); the game saves on the
    // way out. Repeated calls with the same state do nothing.
    void SetPaused(bool paused);

    eng::Engine& engine() { return engine_; }
    eng::Renderer& renderer() { return renderer_; }
    eng::EventSystem& eventSystem() { return *events_; }
    // Presses the game's input has seen (one per tap, however the platform reports it).
    int tapCount() const { return taps_; }
    // CPU milliseconds of the last frame: the game step, and the renderer's work (scene walk,
    // batching, GL calls; the GPU may still be drawing when it returns).
    double lastStepMs() const { return stepMs_; }
    double lastRenderMs() const { return renderMs_; }

  private:
    eng::Engine engine_;
    eng::Renderer renderer_;
    std::unique_ptr<eng::EventSystem> events_;
    std::unique_ptr<eng::CameraController> camera_;
    int taps_ = 0;
    double stepMs_ = 0, renderMs_ = 0;
    bool sceneWaves_ = false;  // the last drawn frame had the sea's swell in it
    bool drawEveryFrame_ = false;
    int lastWidth_ = 0, lastHeight_ = 0;  // of the framebuffer last drawn into
    bool paused_ = false;
    // Where the game saves until a lasting store is handed to the save driver: memory that lives
    // as long as the front end, so a restart after a long pause finds the island.
    std::unique_ptr<eng::SaveStore> store_;
    bool storeBound_ = false;  // the save driver writes into the store this front end handed it
};

// Parses "WxH"; false when it is not two positive integers.
bool ParseSize(const std::string& s, int& w, int& h);

}  // namespace orvale
