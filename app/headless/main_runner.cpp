// orvale_runner: the scripted headless runner. JSON commands on stdin, one per line; JSON answers
// on stdout, one per line. See docs/runner.md.
//
//   orvale_runner [--width W] [--height H] [--frame-time S] [--demo]
#include <iostream>

#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "app/headless/RunnerDemoScene.h"
#include "app/headless/RunnerOptions.h"

int main(int argc, char** argv) {
    orvale::RunnerOptions opt;
    if (!orvale::RunnerOptions::Parse(argc, argv, "orvale_runner", {.demo = true}, opt, std::cerr)) return 2;
    orvale::HeadlessApp app(opt.width, opt.height, opt.frameTime);
    if (opt.demo) {
        app.engine().RegisterScene(0, orvale::RunnerDemoScene::Build);
        app.LoadScene(0);
    }
    orvale::Runner runner(app);
    return runner.Run(std::cin, std::cout);
}
