#pragma once
// The scripted headless runner: one JSON command per input line, one JSON answer per output line.
// Every answer carries "ok"; failures carry "error"; a request's "id" is echoed. Lines are read
// strictly (see platform/services/StrictJson.h) and fields are never converted (Request.h).
// See docs/runner.md.
#include <functional>
#include <iosfwd>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "app/headless/TestDriver.h"

namespace orvale {

class RunnerHost;

class Runner {
  public:
    using Handler = std::function<nlohmann::json(const nlohmann::json& request)>;

    explicit Runner(RunnerHost& app);

    // Adds (or replaces) a command; the handler's answer gets "ok": true unless it sets "ok".
    void AddCommand(const std::string& name, Handler handler);
    // Answers one line. Blank lines answer nothing (empty string).
    std::string HandleLine(const std::string& line);
    // Reads commands until end of input or "quit"; returns the process exit code. A line longer
    // than kMaxLineBytes is answered with an error without being kept.
    int Run(std::istream& in, std::ostream& out);
    static constexpr size_t kMaxLineBytes = 1 << 20;

    // The clock, as most answers carry it: "frame" and "time".
    nlohmann::json ClockAnswer();
    // What every tap command does: the finger goes down at screen point `p` in one frame, stays
    // still for `holdSeconds` (none for a tap) and lifts in the next frame; the answer is the clock,
    // with the point ("x", "y") when `withPoint`.
    nlohmann::json TapAt(eng::Vec2 p, double holdSeconds = 0, bool withPoint = true);
    // The same at the point `find` gives; "<what> is not on screen" when it gives none.
    nlohmann::json TapFound(const std::function<bool(eng::Vec2&)>& find, const std::string& what,
                            double holdSeconds = 0);

    bool quitRequested() const { return quit_; }
    // Ends Run after the current command (as "quit" does).
    void RequestQuit() { quit_ = true; }
    TestDriver& driver() { return driver_; }

  private:
    static bool ReadLine(std::istream& in, std::string& line, bool& tooLong);
    nlohmann::json Dispatch(const nlohmann::json& req);
    RunnerHost& app_;
    TestDriver driver_;
    std::map<std::string, Handler> commands_;
    bool quit_ = false;
};

}  // namespace orvale
