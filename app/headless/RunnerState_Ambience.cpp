/*
 * Reports the birds in the air and the spinning objects, and adds a command that sends birds up.
 * Both go through the spawner singleton: the writer walks its pool, while the command asks it for
 * birds and measures what came of it. Without a spawner the writer leaves "birds" out and the
 * command answers with an error.
 */
#include <string>
#include <vector>

#include "app/headless/GameRunner.h"
#include "app/headless/Request.h"
#include "app/headless/Runner.h"
#include "app/headless/RunnerState.h"
#include "game/ambience/BirdController.h"
#include "game/ambience/BirdsSpawner.h"
#include "game/ambience/Rotate.h"
#include "game/persistence/PlayerSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/model/Camera.h"

namespace orvale {
using nlohmann::json;

namespace runner_state {

// The birds in the air and the objects that spin.
void AddAmbience(json& st) {
    json a = {{"reducedMotion", PlayerSettings::Get().reducedMotion()}};
    eng::Camera* cam = eng::Camera::main();
    // Needed only for the screen size. Without a current engine or a main camera, birds are still
    // listed but carry no screen keys.
    const eng::Application* app = eng::Engine::current() ? &eng::Engine::current()->app() : nullptr;
    if (BirdsSpawner* s = BirdsSpawner::Instance()) {
        json flying = json::array();
        for (const BirdController* b : s->birds) {
            // The pool also holds birds that are not flying; they are skipped here but still
            // counted in "pool".
            if (!b || !b->gameObject()->activeSelf()) continue;
            const eng::Vec3 p = b->transform().position();
            const eng::Vec3 f = b->transform().forward();
            json bird = {{"x", p.x},
                         {"y", p.y},
                         {"z", p.z},
                         {"headingX", f.x},
                         {"headingZ", f.z},
                         {"speed", b->speed},
                         {"wingAngle", b->WingAngle()}};
            if (cam && app) {
                const eng::Vec3 sp = cam->WorldToScreenPoint(p);
                bird["screenX"] = sp.x;
                bird["screenY"] = sp.y;
                // The far edges are excluded: on a screen 1080 wide, x = 1079.5 is on it and x =
                // 1080 is not.
                bird["onScreen"] =
                    sp.x >= 0 && sp.y >= 0 && sp.x < float(app->screenWidth) && sp.y < float(app->screenHeight);
            }
            flying.push_back(std::move(bird));
        }
        a["birds"] = {{"pool", s->birds.size()}, {"spawned", s->SpawnsStarted()}, {"flying", std::move(flying)}};
    }
    json spinning = json::array();
    if (eng::Engine::current() && eng::Engine::current()->scene()) {
        std::vector<Rotate*> all;
        // The same vector goes to every root, so the result relies on each call appending to it.
        for (const auto& root : eng::Engine::current()->scene()->roots()) root->GetComponentsInChildren<Rotate>(all);
        for (const Rotate* r : all) spinning.push_back({{"path", r->gameObject()->Path()}, {"angleY", r->angle.y}});
    }
    a["spinning"] = std::move(spinning);
    st["ambience"] = std::move(a);
}

}  // namespace runner_state

void AddAmbienceCommands(Runner& runner) {
    runner.AddCommand("ambience_spawn", [&runner](const json& j) {
        Request r(j);
        int amount = 1;
        // One bird unless the request says otherwise, and no more than the pool can hold.
        if (!r.OptionalInt("amount", 1, BirdsSpawner::kPoolSize, amount)) return r.Answer();
        BirdsSpawner* s = BirdsSpawner::Instance();
        if (!s) return json{{"ok", false}, {"error", "no game scene"}};
        const int before = s->SpawnsStarted();
        if (amount == 1) s->SpawnBird();
        else s->SpawnBirdGroup(amount);
        json a = runner.ClockAnswer();
        // The spawner's count is a running total, so the difference is what this command started:
        // 7 before and 10 after gives 3. It is measured rather than copied from `amount`.
        a["started"] = s->SpawnsStarted() - before;
        a["flying"] = s->FlyingCount();
        return a;
    });
}

}  // namespace orvale
