#pragma once
// The reward offers' controller. For now it only holds the revenue multiplier the coin popups read:
// 1, since the doubled-income bonus cannot be taken yet.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

class Ads_Controller : public eng::Component {
  public:
    static Ads_Controller* instance;
    static Ads_Controller* Instance() { return instance; }

    // Multiplies every coin popup's amount: 1, or 2 while the doubled-income bonus runs.
    int32_t actualrevX2Value = 1;

    void Awake() override;
    void OnDestroy() override;

    // The multiplier in force: the instance's, or 1 when there is no controller in the scene.
    static int32_t RevenueMultiplier();

    // A reward offer taken at once, by its placement ("lvlUp", ...). Until the offers and their
    // reward panel exist it only keeps the placements it was asked for, and for "lvlUp" closes the
    // level-up panel and lets the offered crowns (the level's reward times the offer multiplier)
    // fly to their counter.
    std::vector<std::string> instantRewards;
    void InstantReward(const std::string& _placement);
};
