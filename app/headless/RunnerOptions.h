#pragma once
// The command line of the headless runner programs. Every value is checked in full before anything
// starts: a whole number is all digits and in range, a frame time is finite, above 0 and at most 1,
// and an option a program does not take is refused like an unknown one.
#include <ostream>
#include <string>

namespace orvale {

struct RunnerOptions {
    // Which options a program takes, besides --width, --height and --frame-time.
    struct Accepts {
        bool seed = false;     // --seed N (N >= 0)
        bool dataDir = false;  // --data-dir DIR
        bool demo = false;     // --demo
    };

    int width = 1080;
    int height = 1920;
    double frameTime = 1.0 / 60.0;
    long long seed = -1;  // below 0: not given
    std::string dataDir;  // empty: not given
    bool demo = false;

    // Reads argv[1..argc). On a bad or unknown option writes one line, "<program>: ..." or the usage
    // line, to `err` and returns false; the caller exits with code 2.
    static bool Parse(int argc, const char* const* argv, const char* program, Accepts accepts, RunnerOptions& out,
                      std::ostream& err);
};

}  // namespace orvale
