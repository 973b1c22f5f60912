/*
 * Walks the arguments from left to right, puts each value through a strict check and stores it in
 * `out`, stopping at the first argument that fails. `out` is filled along the way, so after a
 * false return it can already hold options that came before the bad one. A repeated option keeps
 * its last value.
 */
#include "app/headless/RunnerOptions.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace orvale {
namespace {

// A whole number from min to max, all of the text; false otherwise (no atoi-style guessing).
bool WholeArg(const char* v, long long min, long long max, long long& out) {
    // Empty text has to be refused here: strtoll would read nothing, leave `end` at the terminator
    // and pass it as 0.
    if (!v || !*v) return false;
    // strtoll sets errno on overflow but never clears it, so an older error would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(v, &end, 10);
    if (errno || *end || n < min || n > max) return false;
    out = n;
    return true;
}

// Seconds per frame: a finite number above 0 and at most 1.
bool FrameTimeArg(const char* v, double& out) {
    if (!v || !*v) return false;
    char* end = nullptr;
    const double d = std::strtod(v, &end);
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (*end || !(d > 0 && d <= 1)) return false;
    out = d;
    return true;
}

void Usage(const char* program, RunnerOptions::Accepts accepts, std::ostream& err) {
    err << "usage: " << program << " [--width W] [--height H] [--frame-time S]";
    if (accepts.seed) err << " [--seed N]";
    if (accepts.dataDir) err << " [--data-dir DIR]";
    if (accepts.demo) err << " [--demo]";
    err << "\n";
}

}  // namespace

bool RunnerOptions::Parse(int argc, const char* const* argv, const char* program, Accepts accepts, RunnerOptions& out,
                          std::ostream& err) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i] ? argv[i] : "";
        // Steps `i` past the value, so it is not read as an option next; null means the arguments
        // ran out.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--width" || a == "--height") {
            long long n = 0;
            if (!WholeArg(next(), 1, 16384, n)) {
                err << program << ": " << a << " needs a whole number from 1 to 16384\n";
                return false;
            }
            (a == "--width" ? out.width : out.height) = int(n);
        } else if (a == "--frame-time") {
            if (!FrameTimeArg(next(), out.frameTime)) {
                err << program << ": --frame-time needs seconds above 0 and at most 1\n";
                return false;
            }
        } else if (a == "--seed" && accepts.seed) {
            // A refused value leaves `out.seed` as it was, since WholeArg writes only on success.
            if (!WholeArg(next(), 0, std::numeric_limits<long long>::max(), out.seed)) {
                err << program << ": --seed needs a whole number of at least 0\n";
                return false;
            }
        } else if (a == "--data-dir" && accepts.dataDir) {
            const char* v = next();
            if (!v || !*v) {
                err << program << ": --data-dir needs a folder\n";
                return false;
            }
            out.dataDir = v;
        } else if (a == "--demo" && accepts.demo) {
            out.demo = true;
        } else {
            Usage(program, accepts, err);
            return false;
        }
    }
    return true;
}

}  // namespace orvale
