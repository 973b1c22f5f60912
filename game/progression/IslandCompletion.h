#pragma once
// The current island's road to completion, in the game scene. It keeps the islands' record
// (IslandProgress.h), reads it from its store key when the scene starts and writes it with every
// save, in the save's commit. It shows the player the level-ups made on this island against the
// island's goal (and the crowns finishing now would earn) on its progress label, and opens the won
// panel once the goal is met and nothing else is in the way (the first tutorial, another panel).
// Accepting the panel records the island as done with its crowns and begins the next island from
// the levels reached; then, once that is saved, the map shows the next island.
#include <cstdint>
#include <string>

#include "game/progression/IslandProgress.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace eng {
class Text;
class Button;
}  // namespace eng

class DataContainer;

class IslandCompletion : public eng::Component {
  public:
    static IslandCompletion* instance;
    static IslandCompletion* Instance() { return instance; }

    IslandRules rules = IslandRules::Shipped();
    IslandRecord record;
    // How the stored record was found: "new" (no key), "stored", "damaged" or "unreadable".
    std::string storeState = "new";
    // Seconds between looks at the levels.
    float lookSeconds = 0.25f;
    // Seconds after the accept before the map shows (the panel's hide plays first).
    float mapDelay = 1.0f;

    // The progress label ("Island 3 · 5/10 level-ups") and its crowns (may be null).
    eng::Text* text_progress = nullptr;
    eng::Text* text_crowns = nullptr;

    IslandStanding Standing() const;
    // The won panel's accept: the island counts as done with the crowns it earned.
    void IslandDone();
    // Reads the record from its stored text; a damaged one is logged and replaced by the defaults.
    void ReadStored();
    // Saves, then shows the map, which waits for a tap on the current island.
    void ShowMap();
    // Writes the progress label in the player's language.
    void UpdateLabel();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;
    void Update() override;

    // Islands finished and records started since the program began (for tests).
    int32_t acceptedThisScene = 0;

  private:
    void TakeStartLevels(const std::vector<int32_t>& _levels);
    void SaveThenShowMap(int _tries);
    bool tookStartLevels_ = false;
    double lastLook_ = -1e9;
    IslandStanding shown_;
    bool labelSet_ = false;
    eng::Subscription saveSub_, loadSub_, langSub_;
};
