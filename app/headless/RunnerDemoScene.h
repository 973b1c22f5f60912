#pragma once
// A small interface scene for trying the headless runner and driver without the game:
//   Canvas/Panel/Button        a button labelled "Tap me"
//   Canvas/Panel/Counter       "Taps: N", counting the button's clicks
//   Canvas/Panel/Progress      a slider that moves a tenth along per click
//   Canvas/Panel/Ring          a radial-filled image with the same fill
namespace eng {
class Scene;
}

namespace orvale {

class RunnerDemoScene {
  public:
    static void Build(eng::Scene& scene);
};

}  // namespace orvale
