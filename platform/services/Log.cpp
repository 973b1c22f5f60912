/*
 * Formats each line for stderr and copies it, without the level prefix, into every registered
 * capture. The shared mutex guards the switch and the capture list, and it keeps lines from
 * different threads whole and in the same order everywhere.
 */
#include "platform/services/Log.h"

#include <algorithm>
#include <cstdio>

namespace eng {
namespace {

struct LogState {
    std::mutex mutex;
    bool stderrOn = true;
    std::vector<Log::Capture*> captures;
};

LogState& State() {
    static LogState s;
    return s;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.stderrOn) {
        std::string line = Prefix(level);
        line.append(text);
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    for (Capture* c : s.captures) {
        // The locks are taken in the order shared, then capture. Code holding a capture's mutex
        // must not log, or it would deadlock.
        std::lock_guard clock(c->mutex_);
        c->lines_.push_back({level, std::string(text)});
    }
}

void Log::SetStderrEnabled(bool on) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrOn = on;
}

Log::Capture::Capture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The list holds a plain pointer, so a capture must keep its address while registered.
    s.captures.push_back(this);
}

Log::Capture::~Capture() {
    LogState& s = State();
    // Waits for a running Write to finish, so no line is added to a capture being destroyed.
    std::lock_guard lock(s.mutex);
    std::erase(s.captures, this);
}

std::vector<LogLine> Log::Capture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

size_t Log::Capture::Count(std::string_view part) const {
    std::lock_guard lock(mutex_);
    return size_t(std::count_if(lines_.begin(), lines_.end(),
                                [&](const LogLine& l) { return l.text.find(part) != std::string::npos; }));
}

void Log::Capture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace eng
