// orvale_game_runner: the game, headless, driven by JSON commands on stdin (one per line) with JSON
// answers on stdout (one per line). See docs/game-runner.md.
//
//   orvale_game_runner [--width W] [--height H] [--frame-time S] [--seed N] [--data-dir DIR]
//
// Without --data-dir the game saves into a store in memory, gone when the runner ends; with it, into
// DIR/save.db (created when missing; a folder that cannot be used is refused with exit code 2).
#include <iostream>
#include <memory>
#include <string>

#include "app/headless/GameRunner.h"
#include "app/headless/HeadlessApp.h"
#include "app/headless/Runner.h"
#include "app/headless/RunnerOptions.h"
#include "app/scene/DeveloperMenu.h"
#include "app/scene/GameScene.h"
#include "game/persistence/SavingScript.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/store/DataDir.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

namespace {

// The backup of a store holding the game is never replaced by one without it.
eng::SqliteStoreOptions GameStoreOptions() {
    eng::SqliteStoreOptions o;
    o.guardKey = std::string(SavingScript::kKeyData);
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    orvale::RunnerOptions opt;
    if (!orvale::RunnerOptions::Parse(argc, argv, "orvale_game_runner", {.seed = true, .dataDir = true}, opt,
                                      std::cerr))
        return 2;
    const std::string& dataDir = opt.dataDir;
    if (!dataDir.empty()) {
        std::string error;
        if (!eng::PrepareDataDir(dataDir, error)) {
            std::cerr << "orvale_game_runner: --data-dir: " << error << "\n";
            return 2;
        }
    }
    // Log lines go to stderr; stdout carries only answers.
    if (opt.seed >= 0) eng::Random::Default().Seed(uint64_t(opt.seed));
    // The runner drives the developer menu too, in every build.
    SetDeveloperMenuEnabled(true);
    orvale::HeadlessApp app(opt.width, opt.height, opt.frameTime);
    std::unique_ptr<eng::SaveStore> store;
    if (dataDir.empty()) store = std::make_unique<eng::MemoryStore>();
    else store = std::make_unique<eng::SqliteStore>(dataDir + "/save.db", GameStoreOptions());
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
