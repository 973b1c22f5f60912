#pragma once
// Drawing on demand. A frame is drawn only when something a player could see has changed; a still
// island is not drawn again and again. The rule, kept by the engine every frame:
//   - the engine notices on its own: a running tween, input (a press, a held pointer, a move, the
//     wheel), a delayed call fired or a routine started, an object switched on or off, made or
//     destroyed, a camera moved or changed, an interface graphic changed (its colour, rectangle,
//     words, sprite or fill, however it was written), the screen or its safe area changed, a
//     scene loaded;
//   - code that changes what is seen in any other way (a component moving a world object or a
//     parent of graphics in its Update, particles) asks with eng::RequestRedraw(reason) in that
//     frame;
//   - after the last change a few more frames are drawn (the tail), so what settles a frame later
//     (a layout, a label) is on the screen too.
// Ambient motion (the sea's waves, spinning objects, a popup bobbing in place) asks with
// RedrawReason::Ambient: alone it is drawn at a low steady rate (ambientFrameRate), not every frame.
// Birds crossing the view ask with RedrawReason::Birds: alone they are drawn at their own steady
// rate (birdsFrameRate), and neither of the two draws the tail after it.
#include <array>
#include <cstddef>
#include <cstdint>

namespace eng {

enum class RedrawReason : uint8_t {
    Tween,
    Input,
    Timer,       // a delayed call fired or a routine started
    Activation,  // an object or component switched on or off, made or destroyed
    Camera,
    Look,  // an interface graphic changed: colour, rectangle, text, sprite, fill
    Screen,
    Scene,
    Animation,  // a component moved or changed something itself
    Particles,
    Birds,
    Window,  // the window was uncovered or asked to be painted again
    Ambient,
    Count,
};

// The name in the runner's state answer, e.g. "tween".
const char* RedrawReasonName(RedrawReason r);

class Redraw {
  public:
    static constexpr int kReasons = int(RedrawReason::Count);
    // Frames drawn after the last change.
    static constexpr int kTailFrames = 3;

    void Request(RedrawReason r) { pending_ |= Bit(r); }
    // Ends a frame of dt seconds: whether it is drawn, from what was asked during it.
    bool EndFrame(double dt);

    // The last ended frame.
    bool drawThisFrame() const { return draw_; }
    uint32_t lastReasons() const { return last_; }
    static bool Has(uint32_t reasons, RedrawReason r) { return (reasons & Bit(r)) != 0; }

    // Ambient motion alone is drawn this many times a second; 0 stops it until something else
    // moves. Values above 60 count as 60.
    float ambientFrameRate = 0;
    // Birds alone are drawn this many times a second; 0 draws them every frame. Values above 60
    // count as 60.
    float birdsFrameRate = kBirdsFrameRate;
    static constexpr float kBirdsFrameRate = 20;
    // Whether only steady motion (ambient, birds) was asked for in the last frame and was left
    // undrawn: it waits for its next slot.
    bool ambientWaiting() const { return ambientWaiting_; }
    // Seconds until the next frame of steady motion alone is due (negative: none waits).
    double SecondsToAmbient() const;

    uint64_t framesDrawn() const { return drawn_; }
    uint64_t framesSkipped() const { return skipped_; }
    // Drawn frames each reason asked for.
    uint64_t drawnFor(RedrawReason r) const { return drawnFor_[size_t(r)]; }

  private:
    static constexpr uint32_t Bit(RedrawReason r) { return 1u << unsigned(r); }
    uint32_t pending_ = 0, last_ = 0;
    int tail_ = 0;
    double sinceDrawn_ = 0;
    bool draw_ = false;
    bool ambientWaiting_ = false;
    double waitInterval_ = 0;  // the pace of what waits
    uint64_t drawn_ = 0, skipped_ = 0;
    std::array<uint64_t, kReasons> drawnFor_{};
};

// FNV-1a over the bytes of plain values: the digests the engine compares from frame to frame.
struct Digest {
    uint64_t value = 1469598103934665603ull;
    void Mix(const void* p, size_t n) {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) value = (value ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) {
        Mix(&v, sizeof v);
    }
};

// Asks the running engine to draw this frame (nothing without an engine).
void RequestRedraw(RedrawReason r);

}  // namespace eng
