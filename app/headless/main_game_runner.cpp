// orvale_game_runner: the game, headless, driven by JSON commands on stdin (one per line) with JSON
// answers on stdout (one per line). See docs/game-runner.md.
//
//   orvale_game_runner [--width W] [--height H] [--frame-time S] [--seed N]
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/headless/GameRunner.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "app/scene/GameScene.h"
#include "game/persistence/SavingScript.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/store/MemoryStore.h"

int main(int argc, char** argv) {
    int width = 1080, height = 1920;
    double frameTime = 1.0 / 60.0;
    long long seed = -1;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if ((a == "--width" || a == "--height" || a == "--frame-time" || a == "--seed") && v) {
            ++i;
            double d = std::atof(v);
            if (a == "--seed") {
                seed = std::atoll(v);
                continue;
            }
            if (!(d > 0)) {
                std::cerr << "orvale_game_runner: " << a << " needs a positive number\n";
                return 2;
            }
            if (a == "--width") width = int(d);
            else if (a == "--height") height = int(d);
            else frameTime = d;
        } else {
            std::cerr << "usage: orvale_game_runner [--width W] [--height H] [--frame-time S] [--seed N]\n";
            return 2;
        }
    }
    // Log lines go to stderr; stdout carries only answers.
    if (seed >= 0) eng::Random::Default().Seed(uint64_t(seed));
    orvale::HeadlessApp app(width, height, frameTime);
    eng::MemoryStore store;  // the game's saves, for as long as the runner runs
    SavingScript::SetStore(&store);
    RegisterGameScenes(app.engine());
    app.LoadScene(0);
    app.Step(2);  // the start scene opens the game scene, whose objects start
    orvale::Runner runner(app);
    orvale::GameRunner::AddCommands(runner, app);
    return runner.Run(std::cin, std::cout);
}
