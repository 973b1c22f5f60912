#pragma once
// A hidden menu for building the island by hand: free tiles and one card of any kind. Opened by
// holding the top-left corner of the screen for a second (or by the native window's F1 / D keys).
// The game scene builds it only where it is enabled: debug builds, the headless runner, the
// native binary's --developer option and the web page's ?dev=1.
#include "platform/core/Component.h"

bool DeveloperMenuEnabled();
void SetDeveloperMenuEnabled(bool _on);

namespace eng {
class GameObject;
class RectTransform;
}  // namespace eng

class DeveloperMenu : public eng::Component {
  public:
    static DeveloperMenu* instance;
    static DeveloperMenu* Instance() { return instance; }

    eng::GameObject* menu = nullptr;       // the panel shown and hidden
    eng::RectTransform* corner = nullptr;  // the hold area
    float holdSeconds = 1.0f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Toggle();
    void Show(bool _on);
    bool IsOpen() const;

    // One tile of catalogue entry `_groupNr` into the stack (a random shape of a normal type, with
    // the usual attached-node draw; shape 0 of a special one).
    void AddCard(int _groupNr);

  private:
    bool holding_ = false;
    bool fired_ = false;
    double pressTime_ = 0;
};
