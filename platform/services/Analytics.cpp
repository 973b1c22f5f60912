/*
 * Records named events in memory and appends them to a file, one JSON object per line. DesignEvent
 * stores first and writes second; before Initialize events only queue, and Flush then writes them
 * in order from written_ onward.
 */
#include "platform/services/Analytics.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/services/DateTime.h"
#include "platform/services/Log.h"

namespace eng {
namespace {

std::string DefaultPath() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    if (ec) dir = "/tmp";
    return (dir / "orvale-analytics.jsonl").string();
}

}  // namespace

void Analytics::SetPath(std::string path) { path_ = std::move(path); }

void Analytics::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    if (path_.empty()) path_ = DefaultPath();
    Flush();
}

void Analytics::Flush() {
    // In order; a failed write is tried again with the next event.
    for (; written_ < events_.size(); ++written_)
        if (!Append(events_[written_])) break;
}

void Analytics::DesignEvent(std::string_view name, double value) {
    events_.push_back({std::string(name), value});
    if (initialized_) Flush();
}

bool Analytics::Append(const AnalyticsEvent& e) {
    // Counts as success, so events flushed while the file is off are passed over and do not reach
    // it later.
    if (!fileOn_) return true;
    // The time is that of the write, not of the event; a NaN or infinite value becomes null.
    nlohmann::json line = {{"type", "design"},
                           {"name", e.name},
                           {"value", std::isfinite(e.value) ? nlohmann::json(e.value) : nlohmann::json()},
                           {"utcTicks", DateTime::Now().UtcTicks()}};
    // Invalid UTF-8 in a name is replaced, where the default handler would throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::FILE* f = std::fopen(path_.c_str(), "ab");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Buffered bytes may be written only on close, so a full disk can first show here.
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok && !writeFailedLogged_) {
        writeFailedLogged_ = true;
        Log::Warning("analytics: cannot write to \"" + path_ + "\"; events are kept in memory only");
    }
    return ok;
}

// The path and the file switch stay as set.
void Analytics::Reset() {
    initialized_ = false;
    writeFailedLogged_ = false;
    written_ = 0;
    events_.clear();
}

Analytics& Analytics::Default() {
    static Analytics a;
    return a;
}

}  // namespace eng
