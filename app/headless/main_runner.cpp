// orvale_runner: the scripted headless runner. JSON commands on stdin, one per line; JSON answers
// on stdout, one per line. See docs/runner.md.
//
//   orvale_runner [--width W] [--height H] [--frame-time S] [--demo]
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/headless/DemoScene.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "platform/services/Log.h"

int main(int argc, char** argv) {
    int width = 1080, height = 1920;
    double frameTime = 1.0 / 60.0;
    bool demo = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--demo") {
            demo = true;
        } else if (a == "--width" || a == "--height" || a == "--frame-time") {
            const char* v = next();
            double d = v ? std::atof(v) : 0;
            if (!(d > 0)) {
                std::cerr << "orvale_runner: " << a << " needs a positive number\n";
                return 2;
            }
            if (a == "--width") width = int(d);
            else if (a == "--height") height = int(d);
            else frameTime = d;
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
