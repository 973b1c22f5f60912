// orvale_game_runner: the game, headless, driven by JSON commands on stdin (one per line) with JSON
// answers on stdout (one per line). See docs/game-runner.md.
//
//   orvale_game_runner [--width W] [--height H] [--frame-time S] [--seed N] [--data-dir DIR]
//
// Without --data-dir the game saves into a store in memory, gone when the runner ends; with it, into
// DIR/save.db (created when missing; a folder that cannot be used is refused with exit code 2).
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "app/headless/GameRunner.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "app/scene/GameScene.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/store/DataDir.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

int main(int argc, char** argv) {
    int width = 1080, height = 1920;
    double frameTime = 1.0 / 60.0;
    long long seed = -1;
    std::string dataDir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--data-dir" && v) {
            dataDir = v;
            ++i;
            std::string error;
            if (!eng::PrepareDataDir(dataDir, error)) {
                std::cerr << "orvale_game_runner: --data-dir: " << error << "\n";
                return 2;
            }
            continue;
        }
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
            std::cerr << "usage: orvale_game_runner [--width W] [--height H] [--frame-time S] [--seed N] "
                         "[--data-dir DIR]\n";
            return 2;
        }
    }
    // Log lines go to stderr; stdout carries only answers.
    if (seed >= 0) eng::Random::Default().Seed(uint64_t(seed));
    orvale::HeadlessApp app(width, height, frameTime);
    std::unique_ptr<eng::SaveStore> store;
    if (dataDir.empty()) store = std::make_unique<eng::MemoryStore>();
    else store = std::make_unique<eng::SqliteStore>(dataDir + "/save.db");
    app.engine().app().saveStore = store.get();
    app.engine().app().persistentDataPath = dataDir;
    RegisterGameScenes(app.engine());
    app.LoadScene(0);
    app.Step(2);  // the start scene opens the game scene, whose objects start
    orvale::Runner runner(app);
    orvale::GameRunner::AddCommands(runner, app);
    const int rc = runner.Run(std::cin, std::cout);
    app.engine().app().saveStore = nullptr;
    return rc;
}
