// orvale_runner: the scripted headless runner. JSON commands on stdin, one per line; JSON answers
// on stdout, one per line. See docs/runner.md.
//
//   orvale_runner [--width W] [--height H] [--frame-time S] [--demo]
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/headless/DemoScene.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "platform/services/Log.h"

namespace {

// A whole number from min to max, all of the text; false otherwise (no atoi-style guessing).
bool WholeArg(const char* v, long long min, long long max, long long& out) {
    if (!v || !*v) return false;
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
    if (*end || !(d > 0 && d <= 1)) return false;
    out = d;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 1080, height = 1920;
    double frameTime = 1.0 / 60.0;
    bool demo = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--demo") {
            demo = true;
        } else if (a == "--width" || a == "--height") {
            long long n = 0;
            if (!WholeArg(next(), 1, 16384, n)) {
                std::cerr << "orvale_runner: " << a << " needs a whole number from 1 to 16384\n";
                return 2;
            }
            (a == "--width" ? width : height) = int(n);
        } else if (a == "--frame-time") {
            if (!FrameTimeArg(next(), frameTime)) {
                std::cerr << "orvale_runner: --frame-time needs seconds above 0 and at most 1\n";
                return 2;
            }
        } else {
            std::cerr << "usage: orvale_runner [--width W] [--height H] [--frame-time S] [--demo]\n";
            return 2;
        }
    }
    orvale::HeadlessApp app(width, height, frameTime);
    if (demo) {
        app.engine().RegisterScene(0, orvale::DemoScene::Build);
        app.LoadScene(0);
    }
    orvale::Runner runner(app);
    return runner.Run(std::cin, std::cout);
}
