#pragma once
// Design events (name, value), appended as JSON lines to a file and kept in memory for tests.
// Events sent before Initialize() are held and written once it runs.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct AnalyticsEvent {
    std::string name;
    double value = 0;
};

class Analytics {
  public:
    // Where the events go; the default is "orvale-analytics.jsonl" in the temp folder.
    void SetPath(std::string path);
    const std::string& Path() const { return path_; }
    // Turns writing to the file off (events are still kept in memory).
    void SetFileEnabled(bool on) { fileOn_ = on; }

    // Only the first call does anything.
    void Initialize();
    bool IsInitialized() const { return initialized_; }
    void DesignEvent(std::string_view name, double value);

    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    // Forgets everything, initialisation included (tests).
    void Reset();

    static Analytics& Default();

  private:
    bool Append(const AnalyticsEvent& e);
    void Flush();

    std::string path_;
    bool fileOn_ = true;
    bool initialized_ = false;
    bool writeFailedLogged_ = false;
    size_t written_ = 0;  // events[0, written_) are in the file
    std::vector<AnalyticsEvent> events_;
};

}  // namespace eng
