/*
 * Collects frame times in a sliding window and sets a lasting flag once their median exceeds the
 * budget. Break() empties the window but leaves that flag set.
 */
#include "platform/render/model/FrameBudget.h"

#include <algorithm>
#include <cmath>

namespace eng {

void FrameBudget::AddFrame(double ms, double now) {
    if (!(ms > 0) || !std::isfinite(ms) || !std::isfinite(now) || (!frames_.empty() && now < frames_.back().at)) {
        Break();
        return;
    }
    // The run starts when its first frame began: 50 ms reported at 10.0 gives 9.95.
    if (runStart_ < 0) runStart_ = now - ms / 1000.0;
    frames_.push_back({ms, now});
    // Only the last window's frames are judged.
    const auto old =
        std::find_if(frames_.begin(), frames_.end(), [&](const Sample& s) { return s.at > now - window_; });
    frames_.erase(frames_.begin(), old);
    if (!over_ && now - runStart_ >= window_ && int(frames_.size()) >= minFrames_ && medianMs() > budgetMs_)
        over_ = true;
}

void FrameBudget::Break() {
    frames_.clear();
    runStart_ = -1;
}

double FrameBudget::medianMs() const {
    if (frames_.empty()) return 0;
    std::vector<double>& ms = scratch_;
    ms.clear();
    for (const Sample& s : frames_) ms.push_back(s.ms);
    const size_t mid = ms.size() / 2;
    // Only the middle is put in place, with smaller values before it in no order. For 10, 40, 20,
    // 30 the upper middle is 30, the largest before it 20, the median 25.
    std::nth_element(ms.begin(), ms.begin() + long(mid), ms.end());
    if (ms.size() % 2) return ms[mid];
    const double upper = ms[mid];
    return (upper + *std::max_element(ms.begin(), ms.begin() + long(mid))) / 2;
}

Antialiasing& Antialiasing::Current() {
    static Antialiasing a;
    return a;
}

}  // namespace eng
