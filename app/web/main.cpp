// The game in a phone browser: WebGL2 on a full-page canvas, touch through the browser's touch
// events (each handler returns true, so the browser neither scrolls, zooms nor also reports a
// mouse click for the same tap), the mouse and wheel for desktop browsers.
//
// What the page learns: Module.orvaleTapCount (presses the game's input has seen),
// Module.orvaleSoundCount (sounds started) and Module.orvaleStats (frame time and draw calls), set
// as frames run. Scripts and browser tests drive the game through one entry, orvale_run: a game
// runner command line in, its answer line out, exactly as orvale_game_runner answers (see
// docs/game-runner.md). The page's own life (hidden, shown, going away) and the store's notice reach
// the game through orvale_app_pause, orvale_app_leaving and orvale_store_notice.
// "?scene=gallery", "?scene=demo" or "?scene=bench" in the address picks another scene than the
// game. The asset folder (atlas, font, data files) is preloaded where eng::AssetDir() says.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/frontend/Frontend.h"
#include "app/headless/GameRunner.h"
#include "app/headless/Runner.h"
#include "app/headless/RunnerHost.h"
#include "app/scene/DeveloperMenu.h"
#include "app/scene/StartSceneLoader.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/persistence/SavingScript.h"
#include "platform/audio/Audio.h"
#include "platform/core/AssetDir.h"
#include "platform/input/Input.h"
#include "platform/render/Gl.h"
#include "platform/render/SoftwareRaster.h"
#include "platform/render/model/FrameBudget.h"
#include "platform/services/Log.h"
#include "platform/store/LocalStorageStore.h"

// Page-side hooks. Their bodies are JavaScript: the formatter, which reads them as C++, keeps away.
// clang-format off
EM_JS(void, js_set_tap_count, (int n), { Module.orvaleTapCount = n; });
EM_JS(void, js_set_stats, (double frameMs, int drawCalls, int instances, int culled, int quads, int w, int h,
                           int frames, double triangles, int samples), {
    var before = Module.orvaleStats ? Module.orvaleStats.frames : 0;
    Module.orvaleStats = {frameMs: frameMs, drawCalls: drawCalls, meshInstances: instances,
                          culledInstances: culled, uiQuads: quads, width: w, height: h, frames: before + frames,
                          triangles: triangles, samples: samples};
});
EM_JS(void, js_set_sound_count, (int n), { Module.orvaleSoundCount = n; });
// The canvas's corner in the page (CSS pixels): the page centres the game's column on a wide screen.
EM_JS(double, js_canvas_left, (), { return Module.canvas.getBoundingClientRect().left; });
EM_JS(double, js_canvas_top, (), { return Module.canvas.getBoundingClientRect().top; });
EM_JS(void, js_scene_param, (char* buf, int len), {
    var s = new URLSearchParams(location.search).get("scene") || "";
    stringToUTF8(s, buf, len);
});
EM_JS(int, js_tutorial_done_param, (), {
    return new URLSearchParams(location.search).get("tutorial") === "done" ? 1 : 0;
});
EM_JS(int, js_dev_param, (), { return new URLSearchParams(location.search).get('dev') == '1' ? 1 : 0; });
// The renderer as the browser tells it: unmasked (WEBGL_debug_renderer_info) where it may.
EM_JS(void, js_gl_renderer, (char* buf, int len), {
    var gl = GLctx, name = "";
    try {
        var info = gl.getExtension("WEBGL_debug_renderer_info");
        name = info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : "";
        if (!name) name = gl.getParameter(gl.RENDERER) || "";
    } catch (e) { name = ""; }
    stringToUTF8(String(name), buf, len);
});
// "?msaa=N" draws with N samples even on a software rasteriser (to look at it, or to try the
// budget's fallback); -1 without it.
EM_JS(int, js_msaa_param, (), {
    var v = new URLSearchParams(location.search).get("msaa");
    return v === null || !/^[0-9]{1,2}$/.test(v) ? -1 : parseInt(v, 10);
});
// "?frame_budget_ms=N" judges the frames against N ms instead of 33 (to try the fallback); 0 without.
EM_JS(double, js_frame_budget_param, (), {
    var v = parseFloat(new URLSearchParams(location.search).get("frame_budget_ms"));
    return isFinite(v) && v > 0 && v < 1000 ? v : 0;
});
EM_JS(void, js_ready, (), {
    Module.orvaleTapCount = 0;
    if (Module.orvaleReady) Module.orvaleReady();
});
EM_JS(void, js_show_notice, (const char* text), {
    if (Module.orvaleShowNotice) Module.orvaleShowNotice(UTF8ToString(text));
});
EM_JS(void, js_failed, (const char* why), {
    if (Module.orvaleFailed) Module.orvaleFailed(UTF8ToString(why));
});
// clang-format on

namespace {

class PageHost;

struct Web {
    std::unique_ptr<eng::LocalStorageStore> store;
    std::unique_ptr<orvale::Frontend> fe;
    std::unique_ptr<PageHost> host;
    std::unique_ptr<orvale::Runner> runner;
    long long framesRun = 0;  // every frame, the page's and the runner's
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = 0;
    int width = 0, height = 0;  // drawing buffer pixels
    double cssW = 1, cssH = 1;
    double lastMs = 0;
    int shownTaps = -1;
    int shownSounds = -1;
    std::string shownNotice;
    int noticeCheck = 0;
    bool audioResumed = false;
    bool mouseDown = false;
    bool inputWaiting = false;  // the page heard input since the game's last frame
    std::vector<eng::Touch> touches;
    // Frame statistics for the page.
    double frameMsSum = 0;
    int framesSum = 0;
    // Drawn animation frames in a row and how long they take, for the multisampling's budget.
    eng::FrameBudget budget;
    double lastDrawnTickMs = -1;  // the last animation frame that drew, -1 when the one before did not
};
Web g;

// The framebuffer the game draws into, bound only when it changes: a frame that is not drawn makes
// no WebGL call at all.
GLuint gBound = ~0u;
void BindDrawTarget(GLuint fbo) {
    if (fbo == gBound) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    gBound = fbo;
}

// Multisampling without the canvas's own: the canvas is made without antialiasing, and on a GPU
// the game draws into a multisampled framebuffer that is resolved onto the canvas after every drawn
// frame. So it can be dropped while the game runs (the canvas's attributes are fixed when it is
// made), and a software rasteriser never pays for it.
class Multisample {
  public:
    ~Multisample() { Release(); }
    int samples() const { return fbo_ ? samples_ : 0; }

    // Buffers of `samples` at the size given; false (logged) when the browser cannot.
    bool Create(int samples, int width, int height) {
        Release();
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        samples_ = std::min(samples, int(most));
        if (samples_ <= 0) return false;
        width_ = width;
        height_ = height;
        auto buffer = [&](GLenum format, int n) {
            GLuint rb = 0;
            glGenRenderbuffers(1, &rb);
            glBindRenderbuffer(GL_RENDERBUFFER, rb);
            if (n > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, format, width, height);
            else glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
            return rb;
        };
        color_ = buffer(GL_RGBA8, samples_);
        depth_ = buffer(GL_DEPTH24_STENCIL8, samples_);
        resolved_ = buffer(GL_RGBA8, 0);
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolved_);
        ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gBound = 0;
        if (!ok) {
            eng::Log::Error("web: no multisampled framebuffer of " + std::to_string(samples_) + " samples at " +
                            std::to_string(width) + "x" + std::to_string(height) + "; drawing without");
            Release();
        }
        return ok;
    }
    bool Fits(int width, int height) const { return fbo_ && width == width_ && height == height_; }
    void Bind() const { BindDrawTarget(fbo_); }
    // The drawn frame onto the canvas: resolved (same format), then copied to the canvas's buffer.
    void Present() const {
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gBound = 0;
    }
    void Release() {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
        for (GLuint rb : {color_, depth_, resolved_})
            if (rb) glDeleteRenderbuffers(1, &rb);
        fbo_ = resolveFbo_ = color_ = depth_ = resolved_ = 0;
        gBound = ~0u;  // whatever was bound is gone
    }

  private:
    int samples_ = 0, width_ = 0, height_ = 0;
    GLuint fbo_ = 0, resolveFbo_ = 0, color_ = 0, depth_ = 0, resolved_ = 0;
};

// The samples wanted (0: none), kept while the game runs.
int gWantedSamples = 0;
Multisample gMsaa;

const char* kCanvas = "#canvas";

float PixelRatio() { return float(g.width) / float(std::max(1.0, g.cssW)); }

// Canvas-relative CSS pixels (y down) -> screen points (drawing-buffer pixels, y up, from the
// corner of the game's area: the page gives the canvas a phone's shape, and should it not, the
// front end letterboxes the game inside it).
eng::Vec2 ToScreen(double cssX, double cssY) {
    float k = PixelRatio();
    const orvale::GameArea area = orvale::GameAreaIn(g.width, g.height);
    return {float(cssX) * k - float(area.x), float(g.height) - float(cssY) * k - float(area.y)};
}

// When the browser says an input event happened (its timeStamp, milliseconds on the page's clock),
// in seconds of the game's real-time clock: the time of the last frame plus how long after that
// frame the event came. Taps are timed by these stamps, so slow frames and events that reach the
// page late (a busy main thread) do not change the time between two taps. -1 before the first
// frame.
double EventTime(double timestampMs) {
    if (!g.fe || g.lastMs <= 0 || !(timestampMs > 0)) return -1;
    const double at = g.fe->engine().clock().realtimeSinceStartup() + (timestampMs - g.lastMs) / 1000.0;
    return at >= 0 ? at : -1;
}

void ResumeAudioOnce() {
    if (g.audioResumed) return;
    g.audioResumed = true;
    eng::Audio::Resume();
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    g.inputWaiting = true;
    ResumeAudioOnce();
    const bool ending = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    g.touches.clear();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& p = e->touches[i];
        if (ending && p.isChanged) continue;  // this finger just left
        eng::Touch t;
        t.fingerId = int(p.identifier);
        t.position = ToScreen(double(p.targetX), double(p.targetY));
        g.touches.push_back(t);
    }
    if (g.fe) g.fe->engine().input().SetTouches(g.touches.data(), int(g.touches.size()), EventTime(e->timestamp));
    return EM_TRUE;  // no scrolling, no zoom, no synthesized mouse click
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    g.inputWaiting = true;
    if (!g.fe || !g.touches.empty()) return EM_TRUE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        ResumeAudioOnce();
        if (e->button != 0) return EM_TRUE;
        g.mouseDown = true;
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        if (e->button != 0) return EM_TRUE;
        g.mouseDown = false;
    }
    // From the page's corner, not the event target's: the release is heard on the whole window,
    // whose corner is not the canvas's when the game stands as a column in a wide page.
    g.fe->engine().input().SetPointer(
        g.mouseDown, ToScreen(double(e->clientX) - js_canvas_left(), double(e->clientY) - js_canvas_top()),
        EventTime(e->timestamp));
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
    g.inputWaiting = true;
    if (!g.fe) return EM_TRUE;
    // Pixel deltas of about 100 make one notch; line deltas of 3 likewise.
    double d = e->deltaY;
    if (e->deltaMode == DOM_DELTA_LINE) d *= 33.0;
    if (e->deltaMode == DOM_DELTA_PAGE) d *= 400.0;
    g.fe->engine().input().SetPointer(g.mouseDown, ToScreen(double(e->mouse.targetX), double(e->mouse.targetY)));
    g.fe->engine().input().AddScroll(float(-d / 100.0));
    return EM_TRUE;
}

void Resize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    double dpr = emscripten_get_device_pixel_ratio();
    if (dpr > 2.0) dpr = 2.0;  // sharp enough on phones, and half the fill work of 3x
    int pw = std::max(1, int(std::lround(w * dpr))), ph = std::max(1, int(std::lround(h * dpr)));
    g.cssW = std::max(1.0, w);
    g.cssH = std::max(1.0, h);
    if (pw != g.width || ph != g.height) {
        g.width = pw;
        g.height = ph;
        emscripten_set_canvas_element_size(kCanvas, pw, ph);
    }
}

// Frames that miss their budget for a while draw without multisampling from then on: once, logged.
void DropMultisamplingOverBudget() {
    if (!g.budget.over() || gWantedSamples == 0) return;
    eng::Antialiasing& aa = eng::Antialiasing::Current();
    aa.droppedForBudget = true;
    aa.medianFrameMs = g.budget.medianMs();
    aa.samples = 0;
    eng::Log::Warning("web: frames take " + std::to_string(int(std::lround(aa.medianFrameMs))) +
                      " ms (median over 2 s, budget " + std::to_string(int(std::lround(g.budget.budgetMs()))) +
                      " ms): drawing without multisampling from now on");
    gWantedSamples = 0;
    gMsaa.Release();
    g.fe->RequestWindowRedraw();  // the whole canvas again, drawn the new way
}

// One frame of the game, drawn on the canvas, and what the page learns from it.
bool RunFrame(double dt) {
    Resize();
    g.inputWaiting = false;
    if (gWantedSamples > 0 && !gMsaa.Fits(g.width, g.height) && !gMsaa.Create(gWantedSamples, g.width, g.height)) {
        gWantedSamples = 0;
        eng::Antialiasing::Current().samples = 0;
    }
    if (gWantedSamples > 0) gMsaa.Bind();
    else BindDrawTarget(0);
    eng::Antialiasing::Current().samples = gMsaa.samples();
    double t0 = emscripten_get_now();
    // A frame with nothing changed leaves the canvas as it is (the drawing buffer is kept).
    const bool drawn = g.fe->Frame(dt, g.width, g.height);
    if (drawn && gWantedSamples > 0) gMsaa.Present();
    g.frameMsSum += emscripten_get_now() - t0;
    ++g.framesSum;
    ++g.framesRun;
    if (g.fe->tapCount() != g.shownTaps) {
        g.shownTaps = g.fe->tapCount();
        js_set_tap_count(g.shownTaps);
    }
    if (eng::Audio::playCount() != g.shownSounds) {
        g.shownSounds = eng::Audio::playCount();
        js_set_sound_count(g.shownSounds);
    }
    // The store's word to the player changes while the game runs (another tab took the game over, the
    // browser refused a save): the page shows the new one.
    if (g.store && ++g.noticeCheck >= 60) {
        g.noticeCheck = 0;
        std::string notice = g.store->Notice();
        if (notice != g.shownNotice) {
            g.shownNotice = notice;
            js_show_notice(g.shownNotice.c_str());
        }
    }
    if (g.framesSum >= 30) {
        const eng::RenderStats& s = g.fe->renderer().stats();
        js_set_stats(g.frameMsSum / g.framesSum, s.drawCalls, s.meshInstances, s.culledInstances, s.uiQuads, g.width,
                     g.height, g.framesSum, double(s.triangles), gMsaa.samples());
        g.frameMsSum = 0;
        g.framesSum = 0;
    }
    return drawn;
}

// The browser's animation frame: a frame of the time since the last one. While nothing moves the
// game runs no frame at all until input comes or its next frame is due (its timers, the sea's
// slow pace), so a still island costs the page almost nothing.
void Frame() {
    double now = emscripten_get_now();
    const double wait = g.fe->SecondsUntilNextFrame();
    if (wait > 0 && !g.inputWaiting && g.lastMs > 0 && (now - g.lastMs) / 1000.0 + 0.004 < wait) {
        g.lastDrawnTickMs = -1;  // the row of drawn frames ends
        return;
    }
    double dt = g.lastMs > 0 ? (now - g.lastMs) / 1000.0 : 1.0 / 60.0;
    g.lastMs = now;
    if (dt > 0.25) dt = 0.25;
    const bool drawn = RunFrame(dt);
    // The time between drawn animation frames in a row is what the player sees; a frame left
    // undrawn ends the row.
    if (!drawn) {
        g.budget.Break();
        g.lastDrawnTickMs = -1;
        return;
    }
    if (g.lastDrawnTickMs > 0) g.budget.AddFrame(now - g.lastDrawnTickMs, now / 1000.0);
    g.lastDrawnTickMs = now;
    DropMultisamplingOverBudget();
}

// The runner's commands against the game in the page. Their frames are real frames of 1/60 s, run
// at once inside the command and drawn like the page's own; pointer commands press and release
// the game's input as the page's mouse does. What only a process with a fake clock or its own
// screen can do is refused.
class PageHost final : public orvale::RunnerHost {
  public:
    static constexpr double kFrameTime = 1.0 / 60.0;
    static constexpr int kMaxFrames = 600;  // 10 s of frames in one command
    static constexpr double kMaxSeconds = 10.0;

    eng::Engine& engine() override { return g.fe->engine(); }
    eng::EventSystem& eventSystem() override { return g.fe->eventSystem(); }
    void Step(int frames) override {
        for (int i = 0; i < frames; ++i) RunFrame(kFrameTime);
    }
    int Advance(double seconds) override {
        if (!(seconds > 0) || !std::isfinite(seconds)) return 0;
        double rest = seconds;
        int frames = 0;
        const double eps = 1e-9;
        while (rest > eps) {
            const double dt = rest + eps >= kFrameTime ? kFrameTime : rest;
            RunFrame(dt);
            rest -= dt;
            ++frames;
        }
        return frames;
    }
    void SetScreenSize(int, int) override {}  // refused below: the canvas has the size the page gives it
    void Pause(bool paused) override { g.fe->SetPaused(paused); }

    std::string Refusal(const nlohmann::json& request) const override {
        const std::string cmd = request["cmd"].get<std::string>();
        if (cmd == "screen") return "the page's canvas sets the screen size in the browser";
        if (cmd == "quit" || cmd == "app_quit")
            return "a page ends when the browser closes it (leaving the page saves as quitting does)";
        auto over = [&request](const char* key, double max) {
            auto it = request.find(key);
            return it != request.end() && it->is_number() && it->get<double>() > max;
        };
        if (cmd == "step" && over("frames", kMaxFrames))
            return "the page runs real frames: at most " + std::to_string(kMaxFrames) + " in one command";
        if ((cmd == "advance" || cmd == "hold") && over("seconds", kMaxSeconds))
            return "the page runs real frames: at most 10 seconds of them in one command";
        return {};
    }
};

std::string SceneParam() {
    char buf[32] = {};
    js_scene_param(buf, int(sizeof buf));
    return buf;
}

}  // namespace

extern "C" {

// One game runner command line (docs/game-runner.md) against the game in the page; answers its
// answer line ("" for a blank line).
EMSCRIPTEN_KEEPALIVE const char* orvale_run(const char* line) {
    static std::string answer;
    if (!g.runner) {
        answer = R"({"error":"the game has not started","ok":false})";
    } else if (!line) {
        answer = g.runner->HandleLine("null");
    } else if (std::strlen(line) > orvale::Runner::kMaxLineBytes) {
        answer = nlohmann::json{{"ok", false},
                                {"error",
                                 "a line holds more than " + std::to_string(orvale::Runner::kMaxLineBytes) + " bytes"}}
                     .dump();
    } else {
        const long long before = g.framesRun;
        answer = g.runner->HandleLine(line);
        // The frames the command ran are not counted again by the next animation frame.
        if (g.framesRun != before) g.lastMs = emscripten_get_now();
    }
    return answer.c_str();
}

// The page was hidden (1: visibilitychange to hidden, pagehide) or shown again (0). Phones end
// background tabs without any unload event, so a hidden page is a paused application: the game
// saves and the store is flushed.
EMSCRIPTEN_KEEPALIVE void orvale_app_pause(int paused) {
    if (g.fe) g.fe->SetPaused(paused != 0);
}

// The page is going away for good (pagehide of a page not kept for going back, beforeunload): the
// game saves as it does on quitting, with no one-second limit of repeated saves. The store starts
// its durable write before this returns.
EMSCRIPTEN_KEEPALIVE void orvale_app_leaving() {
    if (SavingScript* s = SavingScript::Instance()) s->OnApplicationQuit();
    if (g.store) g.store->Flush();
}

// What the store says to the player ("" when nothing): open elsewhere, no storage, storage full.
EMSCRIPTEN_KEEPALIVE const char* orvale_store_notice() {
    static std::string notice;
    notice = g.store ? g.store->Notice() : std::string();
    return notice.c_str();
}

}  // extern "C"

int main() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.antialias = EM_FALSE;  // multisampled, where wanted, in a framebuffer of the game's own
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.preserveDrawingBuffer = EM_TRUE;  // page screenshots see the last frame
    g.gl = emscripten_webgl_create_context(kCanvas, &attrs);
    if (g.gl <= 0) {
        eng::Log::Error("web: this browser gives no WebGL2 context");
        js_failed("WebGL2 is not available in this browser.");
        return 1;
    }
    emscripten_webgl_make_context_current(g.gl);
    Resize();
    // No multisampling on a software rasteriser: every sample is CPU work there.
    {
        char name[256] = {};
        js_gl_renderer(name, int(sizeof name));
        eng::Antialiasing& aa = eng::Antialiasing::Current();
        aa.known = true;
        aa.renderer = name;
        aa.software = eng::IsSoftwareRenderer(name);
        if (const double budget = js_frame_budget_param(); budget > 0) g.budget = eng::FrameBudget(budget);
        const int asked = js_msaa_param();
        gWantedSamples = asked >= 0 ? asked : eng::SamplesFor(name, 4);
        aa.samples = gWantedSamples;
        eng::Log::Info(std::string("web: renderer ") + name + (aa.software ? " (software)" : "") + ", " +
                       std::to_string(gWantedSamples) + " samples" + (asked >= 0 ? " (asked)" : ""));
    }

    g.store = std::make_unique<eng::LocalStorageStore>();
    g.shownNotice = g.store->Notice();  // the page shows it once the game is up
    if (!g.shownNotice.empty()) eng::Log::Warning("save store: " + g.shownNotice);
    g.fe = std::make_unique<orvale::Frontend>();
    g.fe->engine().app().saveStore = g.store.get();
    if (!g.fe->Init(eng::AssetDir(), g.width, g.height)) {
        js_failed("The renderer could not start.");
        return 1;
    }
    // Birds in view are drawn every animation frame in the page: paced on their own, the page's
    // loop ran the game's frames at their pace too, and a finger held on a tile meanwhile took
    // longer than a long press should.
    g.fe->engine().redraw().birdsFrameRate = 0;
    // The developer menu only behind ?dev=1: players never see it.
    SetDeveloperMenuEnabled(js_dev_param() == 1);
    UseMapPaceOfPlayers();  // the player sees the map for a moment before the island
    orvale::StartScene scene = orvale::StartScene::Game;
    std::string asked = SceneParam();
    if (!asked.empty() && !orvale::ParseStartScene(asked, scene))
        eng::Log::Warning("web: no scene '" + asked + "' (game, gallery, demo or bench); opening the game");
    // A developer start (?tutorial=done): the game as it stands right after the first-run tutorial.
    UI_Tutorial::startPastTutorial = js_tutorial_done_param() != 0;
    std::string error;
    if (!g.fe->Open(scene, error)) {
        eng::Log::Error(std::string("web: the ") + orvale::StartSceneName(scene) + " cannot start: " + error);
        js_failed(("The game could not start: " + error).c_str());
        return 1;
    }

    g.host = std::make_unique<PageHost>();
    g.runner = std::make_unique<orvale::Runner>(*g.host);
    orvale::GameRunner::AddCommands(*g.runner, *g.host);

    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback(kCanvas, nullptr, EM_TRUE, OnWheel);

    js_ready();
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
