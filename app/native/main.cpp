// The game in a native window, or rendered offscreen into a PNG:
//   orvale [--size WxH] [--frames N] [--scene game|gallery|demo|bench] [--screenshot FILE]
//          [--script FILE] [--window] [--samples N] [--stats] [--developer] [--data-dir DIR]
//          [--language en|zh]
// --screenshot renders N frames (default 3) with no window and no X server, writes the PNG and
// exits (--samples: multisampling of the offscreen image, default 4, none on a software
// rasteriser); add --window to take it from a real window instead. --frames without --screenshot closes the window
// after N frames.
// --script FILE (offscreen only, at most 16 MiB) first plays the game runner's JSON commands from
// FILE, one per line, with fixed 1/60 s frames; {"cmd":"screenshot","file":"x.png"} in it takes a picture on the
// way. The answers go to standard output; the first failed command stops the run.
// --stats prints the GL renderer, frame times and draw calls of the run.
// --developer builds the developer menu into the game scene (debug builds always have it); in the
// window, F1 or D then opens and closes it. A bad argument (a size beyond 16384 or not two numbers,
// an empty file name, a script that cannot be read or is too large) prints a message and exits
// with code 2 before anything opens.
// --data-dir DIR: the folder of the save store (DIR/save.db). The window saves into the user's
// data directory by default ($XDG_DATA_HOME/orvale or ~/.local/share/orvale); offscreen runs save
// nowhere unless given a folder. A folder that cannot be used is refused with exit code 2.
// --language en|zh: the language a new player starts in (as if the device were set to it; a language
// the player chose in the settings still comes first).
#include <GLFW/glfw3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/frontend/Frontend.h"
#include "app/native/ScriptedShots.h"
#include "app/scene/DeveloperMenu.h"
#include "app/scene/GameScene.h"
#include "app/scene/StartSceneLoader.h"
#include "game/lang/Texts.h"
#include "game/persistence/SavingScript.h"
#include "platform/core/AssetDir.h"
#include "platform/render/GlfwWindow.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/RenderTarget.h"
#include "platform/services/Device.h"
#include "platform/services/Links.h"
#include "platform/services/Log.h"
#include "platform/services/StrictJson.h"
#include "platform/store/DataDir.h"
#include "platform/store/SqliteStore.h"

namespace {

constexpr size_t kMaxScriptBytes = 16 << 20;

struct Options {
    int width = 540, height = 960;
    int frames = -1;
    int samples = -1;  // -1: 4 on a GPU, none on a software rasteriser
    std::string screenshot;
    std::string script;
    std::string scriptText;  // the script's contents, read by Parse
    std::string dataDir;
    orvale::StartScene scene = orvale::StartScene::Game;
    bool window = false;
    bool stats = false;
    bool developer = false;
    std::optional<lang::Language> language;
};

void Usage() {
    std::fprintf(
        stderr,
        "usage: orvale [--size WxH] [--frames N] [--scene game|gallery|demo|bench] [--screenshot FILE] "
        "[--script FILE] [--window] [--samples N] [--stats] [--developer] [--data-dir DIR] [--language en|zh]\n");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--size") {
            if (!next(v) || !orvale::ParseSize(v, o.width, o.height)) {
                std::fprintf(stderr, "orvale: --size wants WxH, e.g. 540x960\n");
                return false;
            }
        } else if (a == "--frames") {
            char* end = nullptr;
            if (!next(v)) return false;
            long n = std::strtol(v.c_str(), &end, 10);
            if (!end || *end || n < 1 || n > 1000000) {
                std::fprintf(stderr, "orvale: --frames wants a positive number\n");
                return false;
            }
            o.frames = int(n);
        } else if (a == "--screenshot") {
            if (!next(o.screenshot) || o.screenshot.empty()) {
                std::fprintf(stderr, "orvale: --screenshot wants a file name\n");
                return false;
            }
        } else if (a == "--script") {
            if (!next(o.script) || o.script.empty()) {
                std::fprintf(stderr, "orvale: --script wants a file name\n");
                return false;
            }
        } else if (a == "--scene") {
            if (!next(v) || !orvale::ParseStartScene(v, o.scene)) {
                std::fprintf(stderr, "orvale: --scene is game, gallery, demo or bench\n");
                return false;
            }
        } else if (a == "--samples") {
            if (!next(v) || v.size() != 1 || v[0] < '0' || v[0] > '8') {
                std::fprintf(stderr, "orvale: --samples wants 0 to 8\n");
                return false;
            }
            o.samples = v[0] - '0';
        } else if (a == "--data-dir") {
            if (!next(o.dataDir) || o.dataDir.empty()) {
                std::fprintf(stderr, "orvale: --data-dir wants a folder\n");
                return false;
            }
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--developer") {
            o.developer = true;
        } else if (a == "--language") {
            if (!next(v) || !(o.language = lang::FromCode(v)) || v.size() != 2) {
                std::fprintf(stderr, "orvale: --language is en or zh\n");
                return false;
            }
        } else {
            std::fprintf(stderr, "orvale: unknown option %s\n", a.c_str());
            return false;
        }
    }
    if (!o.script.empty() && (o.screenshot.empty() || o.window)) {
        std::fprintf(stderr, "orvale: --script works offscreen: give --screenshot FILE, without --window\n");
        return false;
    }
    // The script is read whole before anything starts, and only up to a bound: a device or an
    // endless file must not eat the memory.
    if (!o.script.empty()) {
        std::string why;
        if (!eng::ReadBoundedFile(o.script, kMaxScriptBytes, o.scriptText, &why)) {
            std::fprintf(stderr, "orvale: --script %s\n", why.c_str());
            return false;
        }
    }
    return true;
}

// The save store in `dir` (made when missing); null with the reason on stderr when the folder
// cannot be used.
std::unique_ptr<eng::SqliteStore> OpenStore(const std::string& dir) {
    std::string error;
    if (!eng::PrepareDataDir(dir, error)) {
        std::fprintf(stderr, "orvale: %s\n", error.c_str());
        return nullptr;
    }
    // The backup of a store holding the game is never replaced by one without it.
    eng::SqliteStoreOptions options;
    options.guardKey = std::string(SavingScript::kKeyData);
    auto store = std::make_unique<eng::SqliteStore>(dir + "/save.db", options);
    if (!store->Notice().empty()) eng::Log::Warning("save store: " + store->Notice());
    return store;
}

// Opens the chosen scene; when it cannot start, says why on stderr.
bool OpenScene(orvale::Frontend& fe, orvale::StartScene scene) {
    std::string error;
    if (fe.Open(scene, error)) return true;
    std::fprintf(stderr, "orvale: the %s cannot start: %s\n", orvale::StartSceneName(scene), error.c_str());
    return false;
}

struct FrameTimes {
    double total = 0, worst = 0, step = 0, render = 0;
    int n = 0;
    void Add(double ms, const orvale::Frontend& fe) {
        total += ms;
        worst = ms > worst ? ms : worst;
        step += fe.lastStepMs();
        render += fe.lastRenderMs();
        ++n;
    }
    void Print(const eng::Renderer& r) const {
        const eng::RenderStats& s = r.stats();
        double k = n ? 1.0 / n : 0.0;
        std::printf(
            "frames %d  mean %.2f ms (game step %.2f, render CPU %.2f)  worst %.2f ms\n"
            "draw calls %d (mesh batches %d, instances %d, ui quads %d, particles %d)\n"
            "triangles %lld, instances culled %d, drawn in low detail %d\n",
            n, total * k, step * k, render * k, worst, s.drawCalls, s.meshBatches, s.meshInstances, s.uiQuads,
            s.particles, s.triangles, s.culledInstances, s.lodInstances);
    }
};

// Frames drawn and left undrawn, and what asked for the drawn ones.
void PrintRedraw(const eng::Redraw& r) {
    std::printf("frames drawn %llu, not drawn %llu; drawn for:", (unsigned long long)r.framesDrawn(),
                (unsigned long long)r.framesSkipped());
    for (int i = 0; i < eng::Redraw::kReasons; ++i)
        if (uint64_t n = r.drawnFor(eng::RedrawReason(i)))
            std::printf(" %s %llu", eng::RedrawReasonName(eng::RedrawReason(i)), (unsigned long long)n);
    std::printf("\n");
}

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

int RunOffscreen(const Options& o) {
    auto ctx = eng::OffscreenContext::Create();
    if (!ctx) {
        std::fprintf(stderr, "orvale: no offscreen GL context (EGL) on this machine\n");
        return 1;
    }
    eng::RenderTarget target;
    if (!target.Create(o.width, o.height, o.samples)) return 1;
    int rc = 0;
    std::unique_ptr<eng::SqliteStore> store;
    if (!o.dataDir.empty() && !(store = OpenStore(o.dataDir))) return 2;
    {
        orvale::Frontend fe;
        fe.engine().app().saveStore = store.get();
        if (!fe.Init(eng::AssetDir(), o.width, o.height)) return 1;
        if (!OpenScene(fe, o.scene)) return 1;
        fe.SetDrawEveryFrame(true);  // every frame is measured and the picture is of the last one
        FrameTimes times;
        const int frames = o.frames > 0 ? o.frames : 3;
        for (int i = 0; i < frames; ++i) {
            target.Bind();
            double t0 = NowMs();
            fe.Frame(1.0 / 60.0, o.width, o.height);
            glFinish();
            times.Add(NowMs() - t0, fe);
        }
        eng::PixelImage img = target.Read();
        if (!eng::WritePng(o.screenshot, img)) rc = 1;
        if (o.stats) {
            std::printf("%s\n", ctx->description().c_str());
            times.Print(fe.renderer());
        }
        if (eng::gl::CheckErrors("offscreen frames") != 0) rc = 1;
        fe.engine().Quit();
        fe.engine().app().saveStore = nullptr;
    }
    return rc;
}

// Plays the script offscreen, then writes the final picture.
int RunScripted(const Options& o) {
    auto ctx = eng::OffscreenContext::Create();
    if (!ctx) {
        std::fprintf(stderr, "orvale: no offscreen GL context (EGL) on this machine\n");
        return 1;
    }
    std::istringstream script(o.scriptText);
    std::unique_ptr<eng::SqliteStore> store;
    if (!o.dataDir.empty() && !(store = OpenStore(o.dataDir))) return 2;
    orvale::ScriptedShots shots(o.width, o.height, o.samples);
    shots.SetStore(store.get());
    std::string error;
    if (!shots.Start(eng::AssetDir(), o.scene, error)) {
        std::fprintf(stderr, "orvale: the %s cannot start: %s\n", orvale::StartSceneName(o.scene), error.c_str());
        return 1;
    }
    if (!shots.RunScript(script, std::cout, error)) {
        std::fprintf(stderr, "orvale: %s: %s\n", o.script.c_str(), error.c_str());
        return 1;
    }
    int rc = eng::WritePng(o.screenshot, shots.Capture()) ? 0 : 1;
    if (eng::gl::CheckErrors("scripted frames") != 0) rc = 1;
    return rc;
}

// The developer menu's keys.
void OnKey(GLFWwindow*, int key, int, int action, int) {
    if (action == GLFW_PRESS && (key == GLFW_KEY_F1 || key == GLFW_KEY_D)) ToggleDeveloperMenu();
}

int RunWindow(const Options& o) {
    // A player at a desktop gets the links the game offers opened in the browser; offscreen runs
    // (tests, screenshots) only record them.
    eng::Links::SetMode(eng::Links::Mode::System);
    auto win = eng::GlfwWindow::Create("Orvale", o.width, o.height);
    if (!win) {
        std::fprintf(stderr, "orvale: cannot open a window (no display?); try --screenshot FILE\n");
        return 1;
    }
    int rc = 0;
    const std::string dataDir = o.dataDir.empty() ? eng::DefaultDataDir("orvale") : o.dataDir;
    std::unique_ptr<eng::SqliteStore> store = OpenStore(dataDir);
    if (!store) return 2;
    {
        orvale::Frontend fe;
        fe.engine().app().saveStore = store.get();
        int fw = o.width, fh = o.height;
        win->FramebufferSize(fw, fh);
        if (!fe.Init(eng::AssetDir(), fw, fh)) return 1;
        UseMapPaceOfPlayers();  // the player sees the map for a moment before the island
        if (!OpenScene(fe, o.scene)) return 1;
        glfwSetKeyCallback(win->handle(), OnKey);
        if (o.stats) std::printf("%s\n", win->description().c_str());
        FrameTimes times;
        double last = win->Time();
        for (int frame = 0; !win->ShouldClose(); ++frame) {
            // Points in the game's screen: a wide window shows it as a column in its middle. While
            // nothing moves the loop sleeps here until input comes or the game's next frame is due.
            const orvale::GameArea area = orvale::GameAreaIn(fw, fh);
            win->PollEvents(fe.engine().input(), {float(area.x), float(area.y)}, fe.SecondsUntilNextFrame());
            if (win->TakeRefreshRequest()) fe.RequestWindowRedraw();
            // A minimised window is an application sent to the background: it pauses (and saves).
            fe.engine().Pause(glfwGetWindowAttrib(win->handle(), GLFW_ICONIFIED) != 0);
            double now = win->Time();
            double dt = now - last;
            last = now;
            if (dt > 0.25) dt = 0.25;  // after a stall, do not leap
            win->FramebufferSize(fw, fh);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            double t0 = NowMs();
            const bool drawn = fe.Frame(dt, fw, fh);
            if (drawn) times.Add(NowMs() - t0, fe);
            bool last_frame = o.frames > 0 && frame + 1 >= o.frames;
            if (last_frame && !o.screenshot.empty()) {
                // The picture is in the back buffer only when this frame drew it.
                if (!drawn) {
                    fe.RequestWindowRedraw();
                    fe.Frame(0, fw, fh);
                }
                glFinish();
                if (!eng::WritePng(o.screenshot, eng::ReadFramebuffer(fw, fh))) rc = 1;
            }
            // A frame not drawn is not shown: the window keeps the last picture.
            if (drawn) win->SwapBuffers();
            if (fe.engine().quitRequested() || last_frame) win->RequestClose();
        }
        fe.engine().Quit();  // the game saves on quit
        fe.engine().app().saveStore = nullptr;
        if (o.stats) {
            times.Print(fe.renderer());
            PrintRedraw(fe.engine().redraw());
        }
        if (eng::gl::CheckErrors("window frames") != 0) rc = 1;
    }
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    const bool parsed = Parse(argc, argv, o);
    if (parsed && o.developer) SetDeveloperMenuEnabled(true);
    // As if the device were set to that language: a new player's first start takes it.
    if (parsed && o.language) {
        eng::Device::OverrideLanguage(lang::Code(*o.language));
        lang::Texts::Get().SetLanguage(*o.language);
    }
    if (!parsed) {
        Usage();
        return 2;
    }
    if (!o.script.empty()) return RunScripted(o);
    if (!o.screenshot.empty() && !o.window) return RunOffscreen(o);
    return RunWindow(o);
}
