#pragma once
// A small burst of sparkles on the interface (a counter that receives a reward): a fixed set of
// star images made once, thrown outwards, shrinking and fading. Play restarts the burst; nothing
// is allocated after the first Awake.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/services/Random.h"

namespace eng {
class Image;
}

class UI_ParticleBurst : public eng::Component {
  public:
    int count = 8;
    int sprite = 5;          // star
    float size = 34;         // canvas units at the start
    float distance = 70;     // how far the sparkles travel
    float lifetime = 0.55f;  // seconds
    eng::Color color{1, 0.92f, 0.45f, 1};

    void Awake() override;
    void Update() override;

    void Play();
    bool isPlaying() const { return playing_; }
    int plays() const { return plays_; }

  private:
    struct Spark {
        eng::Image* img = nullptr;
        eng::Vec2 dir;
        float spin = 0;
    };
    std::vector<Spark> sparks_;
    eng::Random random_{0x5BA4u};
    float age_ = 0;
    bool playing_ = false;
    int plays_ = 0;
};
