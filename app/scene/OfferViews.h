#pragma once
// The reward offers on screen: the contents of the arch-points offer, the doubled-income ladder,
// the reward panel and the coin shop (inside the panel cards the HUD made), the countdown in the
// HUD's doubled-income indicator and in the ladder panel, the offers' sounds, and the shop's gem
// prices. Built after the HUD and the reward views.
//
// Object paths the drivers and tests use (all under Canvas/Windows):
//   AD/Card/Collect                     collects the arch points (ready 1 s after opening)
//   X2/Card/Timer/Text, X2/Card/Bar     the bonus time left
//   X2/Card/Step<i>/Button              takes ladder step i (ready when its turn comes)
//   Reward/Card/Claim                   claims the reward shown
//   Shop/Card/Pack<i>/Buy               buys coin pack i
namespace eng {
class Scene;
}

void BuildOfferViews(eng::Scene& scene);
