#pragma once
// The save driver, the stand-ins of later objects it talks to, and the welcome-back panel, as
// objects of the game scene.
//
// Object paths: Canvas/Splash (until the game has loaded), Canvas/WelcomePanel (shown by the load when income is due),
//   Canvas/WelcomePanel/Card/Collect, Canvas/WelcomePanel/Card/Offer
namespace eng {
class GameObject;
class Scene;
}  // namespace eng

// The save driver and the stand-ins: created early, so that they are among the first objects.
void BuildPersistenceObjects(eng::Scene& scene);

// The welcome-back panel on the screen canvas (hidden until it is due).
void BuildWelcomePanel(eng::GameObject* canvas);

// The splash over the whole screen while a game loads (build it last: it covers everything).
void BuildSplashPanel(eng::GameObject* canvas);
