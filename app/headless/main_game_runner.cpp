// orvale_game_runner: the game, headless, driven by JSON commands on stdin (one per line) with JSON
// answers on stdout (one per line). See docs/game-runner.md.
//
//   orvale_game_runner [--width W] [--height H] [--frame-time S] [--seed N] [--data-dir DIR]
//
// Without --data-dir the game saves into a store in memory, gone when the runner ends; with it, into
// DIR/save.db (created when missing; a folder that cannot be used is refused with exit code 2).
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <memory>
#include <string>

#include "app/headless/GameRunner.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "app/scene/DeveloperMenu.h"
#include "app/scene/GameScene.h"
#include "game/persistence/SavingScript.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/store/DataDir.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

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
        if ((a == "--width" || a == "--height") && v) {
            ++i;
            long long n = 0;
            if (!WholeArg(v, 1, 16384, n)) {
                std::cerr << "orvale_game_runner: " << a << " needs a whole number from 1 to 16384\n";
                return 2;
            }
            (a == "--width" ? width : height) = int(n);
        } else if (a == "--frame-time" && v) {
            ++i;
            if (!FrameTimeArg(v, frameTime)) {
                std::cerr << "orvale_game_runner: --frame-time needs seconds above 0 and at most 1\n";
                return 2;
            }
        } else if (a == "--seed" && v) {
            ++i;
            if (!WholeArg(v, 0, std::numeric_limits<long long>::max(), seed)) {
                std::cerr << "orvale_game_runner: --seed needs a whole number of at least 0\n";
                return 2;
            }
        } else {
            std::cerr << "usage: orvale_game_runner [--width W] [--height H] [--frame-time S] [--seed N] "
                         "[--data-dir DIR]\n";
            return 2;
        }
    }
    // Log lines go to stderr; stdout carries only answers.
    if (seed >= 0) eng::Random::Default().Seed(uint64_t(seed));
    // The runner drives the developer menu too, in every build.
    SetDeveloperMenuEnabled(true);
    orvale::HeadlessApp app(width, height, frameTime);
    std::unique_ptr<eng::SaveStore> store;
    if (dataDir.empty()) store = std::make_unique<eng::MemoryStore>();
    else store = std::make_unique<eng::SqliteStore>(dataDir + "/save.db");
    app.engine().app().saveStore = store.get();
    app.engine().app().persistentDataPath = dataDir;
    SavingScript::SetStore(store.get());
    RegisterGameScenes(app.engine());
    app.LoadScene(0);
    app.Step(2);  // the start scene opens the game scene, whose objects start
    orvale::Runner runner(app);
    orvale::GameRunner::AddCommands(runner, app);
    const int rc = runner.Run(std::cin, std::cout);
    SavingScript::SetStore(nullptr);
    app.engine().app().saveStore = nullptr;
    return rc;
}
