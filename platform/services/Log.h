#pragma once
// The debug log: plain lines to stderr, plus capture sinks so tests can read what was written.
// Nothing in the game depends on it.
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
  public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Lines still go to every active capture when stderr is off (quiet tests and benchmarks).
    static void SetStderrEnabled(bool on);

    // Collects every line written while it lives. Captures may nest; each sees all lines.
    class Capture {
      public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        std::vector<LogLine> Lines() const;
        // Lines whose text contains `part`.
        size_t Count(std::string_view part) const;
        bool Contains(std::string_view part) const { return Count(part) > 0; }
        void Clear();

      private:
        friend class Log;
        mutable std::mutex mutex_;
        std::vector<LogLine> lines_;
    };
};

}  // namespace eng
