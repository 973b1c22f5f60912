#pragma once
// Whether drawn frames keep to their budget, and what the front end draws with.
//
// FrameBudget is told the time between two drawn frames that followed each other (the page's
// animation frames, so the browser's own work counts too; frames left undrawn break the run, as
// an island at rest is not a slow one). It judges the frames of the last `window` seconds once
// that many seconds of frames have come: over budget when their median is above `budgetMs`.
// The front end then draws cheaper (the browser drops multisampling), once.
#include <string>
#include <vector>

namespace eng {

class FrameBudget {
  public:
    explicit FrameBudget(double budgetMs = 33.0, double windowSeconds = 2.0, int minFrames = 3)
        : budgetMs_(budgetMs), window_(windowSeconds), minFrames_(minFrames) {}

    // One drawn frame `ms` after the drawn frame before it, at `now` (seconds, any steady clock).
    // A time that is not a positive finite number, or a clock gone back, starts the run again.
    void AddFrame(double ms, double now);
    // A frame that was not drawn: the run of drawn frames ends.
    void Break();

    // True once the frames of a whole window had a median over the budget (stays true).
    bool over() const { return over_; }
    // The median of the frames in the window (0 when none).
    double medianMs() const;
    int framesInWindow() const { return int(frames_.size()); }
    double budgetMs() const { return budgetMs_; }

  private:
    struct Sample {
        double ms, at;
    };
    double budgetMs_, window_;
    int minFrames_;
    std::vector<Sample> frames_;
    mutable std::vector<double> scratch_;  // kept: judging allocates nothing once warm
    double runStart_ = -1;                 // when the run of drawn frames began
    bool over_ = false;
};

// What the front end draws with, for the runner's state answer ("render" -> "antialias"); only a
// front end that draws sets it (known).
struct Antialiasing {
    bool known = false;
    std::string renderer;           // the GL renderer, unmasked where the browser tells it
    bool software = false;          // a software rasteriser (no multisampling then)
    int samples = 0;                // multisampling now
    bool droppedForBudget = false;  // multisampling was dropped because frames missed their budget
    double medianFrameMs = 0;       // when it was dropped
    static Antialiasing& Current();
};

}  // namespace eng
